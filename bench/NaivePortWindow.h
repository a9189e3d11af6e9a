#pragma once

// The yardstick for the program's CPU while racing: what a straightforward Qt
// port would do. A bare window of the program's size that, every 10 ms, draws
// the 790 x 180 track picture and six 25 x 25 car pictures onto its own
// surface and presents the whole window with update().

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <array>
#include <vector>

class NaivePortWindow : public QWidget {
public:
    NaivePortWindow();

    // Runs frames ticks of the 10 ms timer in the event loop, each presented.
    void RunFrames(int frames);

    // When each tick and each paint happened, in nanoseconds of a steady clock.
    std::vector<long long> m_tickTimes;
    std::vector<long long> m_paintTimes;

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_surface;
    QImage m_track;
    std::array<QImage, 6> m_cars;
    std::array<int, 6> m_carLeft{};
    int m_timerId = 0;
    int m_framesLeft = 0;
    QElapsedTimer m_clock;
};
