// The yardstick for the program's CPU while racing, as someone who had never
// seen the program would write the race in Qt: a bare window of the program's
// size that, once clicked, repaints the track every 10 ms for 182 frames, each
// paint drawing the 790 x 180 track picture and six 25 x 25 car pictures over
// it, and nothing else, and then stops. It knows nothing of being measured;
// bench/race_measure clicks it and watches it from outside, as it does the
// program.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>

namespace {

constexpr int Frames = 182;
constexpr int TrackTop = 20;

class NaiveWindow : public QWidget {
public:
    NaiveWindow() : m_track(QStringLiteral(":/res/bitmap/130"))
    {
        for (int k = 0; k < 6; ++k)
            m_cars[static_cast<std::size_t>(k)] = QPixmap(QStringLiteral(":/res/bitmap/%1").arg(131 + k));
        setFixedSize(800, 230);
        // The paint covers all it is asked to: the toolkit need not fill
        // behind it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QStringLiteral("naive window"));
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (int k = 0; k < 6; ++k)
                m_left[static_cast<std::size_t>(k)] += 2 + k % 3;
            update(m_track.rect().translated(0, TrackTop));
            if (++m_frame >= Frames)
                m_timer.stop();
        });
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        if (m_timer.isActive())
            return;
        m_left.fill(0);
        m_frame = 0;
        m_timer.start();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        // Around the track only when the window is shown or uncovered.
        for (const QRect& r : event->region() - m_track.rect().translated(0, TrackTop))
            p.fillRect(r, Qt::white);
        p.drawPixmap(0, TrackTop, m_track);
        for (int k = 0; k < 6; ++k)
            p.drawPixmap(m_left[static_cast<std::size_t>(k)], TrackTop + 10 + 27 * k,
                         m_cars[static_cast<std::size_t>(k)]);
    }

private:
    QPixmap m_track;
    std::array<QPixmap, 6> m_cars;
    std::array<int, 6> m_left{};
    int m_frame = 0;
    QTimer m_timer;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NaiveWindow window;
    window.show();
    return app.exec();
}
