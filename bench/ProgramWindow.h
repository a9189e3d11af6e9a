#pragma once

// The program's own window, driven from outside: the application object
// started in this process as the program starts it, a click on the top lane,
// and the times at which the view received each tick of its race timer and
// each paint of the toolkit (the moments its pictures reach the X server).
// Nothing in the program knows it is watched: an event filter on the view's
// widget records the times.

#include <QElapsedTimer>
#include <QObject>

#include <memory>
#include <vector>

class CTekRumPalvoApp;
class QWidget;

class ProgramWindow : public QObject {
public:
    ProgramWindow();
    ~ProgramWindow() override;

    // One whole race from a click on racer 1 to its board on the screen.
    void RunRace();
    // The event loop left alone for ms milliseconds: how often the process woke
    // up (voluntary context switches of all its threads) and how many events it
    // handled, each without the one wake-up and the events of the timer that
    // ends the wait.
    struct Idle {
        long wakeUps = 0;
        int events = 0;
    };
    Idle RunIdle(int ms);

    std::vector<long long> m_tickTimes;   // nanoseconds of a steady clock
    std::vector<long long> m_paintTimes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* ViewWidget() const;
    bool RaceTimerRuns() const;

    std::unique_ptr<CTekRumPalvoApp> m_app;
    QElapsedTimer m_clock;
};
