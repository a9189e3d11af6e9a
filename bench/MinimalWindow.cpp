// The smallest Qt Widgets program with a window of the program's size: the
// yardstick that start-up time and resident memory are measured against. It
// shows one 800 x 230 widget that fills itself with one colour and a frame,
// and does nothing else; it knows nothing of being measured.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class MinimalWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(4, 4, -5, -5));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MinimalWindow window;
    window.setFixedSize(800, 230);
    window.setWindowTitle(QStringLiteral("minimal window"));
    window.show();
    return app.exec();
}
