#pragma once

// The program's own window, driven from outside: the application object
// started in this process as the program starts it, a click on the top lane,
// and the times at which the view received each tick of its race timer and
// each paint of the toolkit (a tick presents what it drew itself, so paints
// are only the repaints the window system asks for).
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
    // The same race without the waits between its ticks: each tick of the
    // race timer is delivered at once, and the paints it asks for follow
    // before the next one.
    void RunRaceWithoutWaiting();
    std::vector<long long> m_tickTimes;   // nanoseconds of a steady clock
    std::vector<long long> m_paintTimes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* ViewWidget() const;
    bool RaceTimerRuns() const;
    int RaceTimerId() const;  // the toolkit's id, or 0
    void ClickRacerOne();

    std::unique_ptr<CTekRumPalvoApp> m_app;
    QElapsedTimer m_clock;
};
