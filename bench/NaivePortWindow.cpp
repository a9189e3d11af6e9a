/*
 * Each timer tick stamps the clock, redraws the whole surface and requests a repaint; the paint
 * stamps the same clock and copies the surface out. RunFrames starts the timer and spins a local
 * event loop until both sides are done.
 */
#include "NaivePortWindow.h"

#include <QEventLoop>
#include <QPainter>
#include <QTimerEvent>


NaivePortWindow::NaivePortWindow()
    : m_surface(800, 230, QImage::Format_RGB32),
      m_track(QImage(QStringLiteral(":/res/bitmap/130")).convertToFormat(QImage::Format_RGB32))
{
    // Converted once, as any port that cared at all would keep its pictures.
    for (int k = 0; k < 6; ++k)
        m_cars[static_cast<std::size_t>(k)] =
            QImage(QStringLiteral(":/res/bitmap/%1").arg(131 + k))
                .convertToFormat(QImage::Format_RGB32);
    m_surface.fill(Qt::white);
    setFixedSize(800, 230);
    setWindowTitle(QStringLiteral("naive port"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_clock.start();
}

void NaivePortWindow::RunFrames(int frames)
{
    m_framesLeft = frames;
    m_carLeft.fill(0);
    m_timerId = startTimer(10, Qt::PreciseTimer);
    QEventLoop loop;
    // The last tick only requests its paint, so the loop goes on until a paint is stamped no
    // earlier than that tick. The empty test must precede back().
    while (m_framesLeft > 0 || m_paintTimes.empty() || m_paintTimes.back() < m_tickTimes.back())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void NaivePortWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId)
        return;
    m_tickTimes.push_back(m_clock.nsecsElapsed());
    {
        QPainter p(&m_surface);
        p.drawImage(0, 0, m_track);
        for (int k = 0; k < 6; ++k) {
            auto& left = m_carLeft[static_cast<std::size_t>(k)];
            // Car 0 moves 4 pixels a tick and car 5 moves 9; the left edge wraps within 0 to 789,
            // so 788 + 4 becomes 2.
            left = (left + 4 + k) % 790;
            p.drawImage(left, 10 + 27 * k, m_cars[static_cast<std::size_t>(k)]);
        }
    }
    update();
    if (--m_framesLeft <= 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void NaivePortWindow::paintEvent(QPaintEvent*)
{
    m_paintTimes.push_back(m_clock.nsecsElapsed());
    QPainter p(this);
    p.drawImage(0, 0, m_surface);
}
