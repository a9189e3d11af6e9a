// The minimal window with the program's menu bar above it: two Japanese
// menus in the toolkit's default font. Measured beside the program and the
// minimal window, it tells how much of the program's start-up and memory the
// toolkit spends on a menu bar and its fonts, before anything of the program's.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

class MenuWindow : public QWidget {
public:
    MenuWindow() : m_bar(new QMenuBar(this))
    {
        QMenu* file = m_bar->addMenu(QString::fromUtf8("ﾌｧｲﾙ(&F)"));
        file->addAction(QString::fromUtf8("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"));
        QMenu* help = m_bar->addMenu(QString::fromUtf8("ﾍﾙﾌﾟ(&H)"));
        help->addAction(QString::fromUtf8("ヘルプ(&H)\tF1"));
        help->addSeparator();
        help->addAction(QString::fromUtf8("TekRumPalvo のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(4, 4, -5, -5));
    }

private:
    QMenuBar* m_bar;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    MenuWindow window;
    window.setFixedSize(800, 230);
    window.setWindowTitle(QStringLiteral("menu window"));
    window.show();
    return app.exec();
}
