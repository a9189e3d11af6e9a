#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "SceneReference.h"
#include "ViewEventCounter.h"
#include "ViewFixture.h"
#include "app/CTekRumPalvoView.h"
#include "platform/WinTypes.h"

#include <algorithm>
#include <vector>

namespace {

using ViewTimers = ViewFixture;

bool SameRace(const RaceState& a, const RaceState& b)
{
    if (a.finishedCount != b.finishedCount || a.chosenRacer != b.chosenRacer)
        return false;
    for (std::size_t i = 0; i < a.racers.size(); ++i) {
        const RacerState& x = a.racers[i];
        const RacerState& y = b.racers[i];
        if (x.position != y.position || x.speed != y.speed || x.settled != y.settled ||
            x.place != y.place)
            return false;
    }
    return true;
}

using TimerInfo = QAbstractEventDispatcher::TimerInfo;

// Every timer the toolkit runs for the view's window: on its widget or on any
// object below it, wherever the layer keeps it.
std::vector<TimerInfo> TimersOfTheView(QObject* widget)
{
    QList<QObject*> objects = widget->findChildren<QObject*>();
    objects.prepend(widget);
    std::vector<TimerInfo> timers;
    for (QObject* object : objects)
        for (const TimerInfo& timer :
             QAbstractEventDispatcher::instance()->registeredTimers(object))
            timers.push_back(timer);
    return timers;
}

bool HasTimer(const std::vector<TimerInfo>& timers, int id)
{
    return std::any_of(timers.begin(), timers.end(),
                       [id](const TimerInfo& timer) { return timer.timerId == id; });
}

}  // namespace

// Guards against a race on a timer of another pace or kind: the race is
// written for a tick every 10 ms kept to its schedule, which a coarser timer
// (rounded to whole seconds) does not keep. The timer a race adds is read from
// the toolkit itself rather than timed: one precise timer of 10 ms, gone when
// the race is over.
TEST_F(ViewTimers, ARaceRunsOnOnePreciseTimerOfTenMilliseconds)
{
    const std::vector<TimerInfo> before = TimersOfTheView(H().ViewWidget());
    H().Click(StripX, LaneY(2));
    ASSERT_TRUE(AppHarness::WaitFor(
        [&] { return H().ViewTimer(CTekRumPalvoView::RaceTimerId) != 0; }, 60000));

    std::vector<TimerInfo> added = TimersOfTheView(H().ViewWidget());
    std::erase_if(added, [&](const TimerInfo& timer) { return HasTimer(before, timer.timerId); });
    ASSERT_EQ(added.size(), 1u) << "a race should add one timer";
    EXPECT_EQ(added[0].interval, 10);
    EXPECT_EQ(added[0].timerType, Qt::PreciseTimer);

    ASSERT_TRUE(RunToTheEnd());
    EXPECT_FALSE(HasTimer(TimersOfTheView(H().ViewWidget()), added[0].timerId))
        << "the race's timer still runs after the race";
}

// Guards against a view that treats every timer as the race's: another id must
// neither step the race nor draw, whether a race runs (held between two ticks
// here) or not.
TEST_F(ViewTimers, ATimerWithAnotherIdDrawsNothingAndChangesNothing)
{
    ViewEventCounter events(H().ViewWidget());
    for (const bool racing : {false, true}) {
        SCOPED_TRACE(racing ? "during a race" : "before any race");
        if (racing) {
            H().Click(StripX, LaneY(2));
            ASSERT_TRUE(RunUntilAllPast(50));
            H().View()->KillTimer(1);
        }
        AppHarness::Settle();
        const QImage before = H().Surface().copy();
        const RaceState race = Race();
        const int paints = events.Paints();

        ASSERT_EQ(H().View()->SetTimer(7, 1), 7u);
        const int qtId = H().ViewTimer(7);
        ASSERT_TRUE(AppHarness::WaitFor([&] { return events.TimerEvents(qtId) >= 3; }));
        H().View()->KillTimer(7);
        H().View()->SendMessage(WM_TIMER, 2);
        AppHarness::Settle();

        EXPECT_TRUE(SameRace(Race(), race));
        EXPECT_EQ(DifferingPixels(H().Surface(), before, before.rect()), 0);
        EXPECT_EQ(events.Paints(), paints) << "something was presented";
        EXPECT_EQ(H().ViewTimer(1), 0) << "the race timer was started";
    }
}

// Guards against a close during a race that crashes on a tick for a window that
// is gone, or keeps ticking into the race state.
TEST_F(ViewTimers, ClosingTheWindowDuringARaceEndsWithNoFurtherTick)
{
    H().Click(StripX, LaneY(2));
    ASSERT_TRUE(RunUntilAllPast(50));
    QPointer<QWidget> view = H().ViewWidget();

    H().TopWindow()->close();
    AppHarness::Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(H().Frame(), nullptr) << "the main window is still there";
    EXPECT_TRUE(view.isNull()) << "the view's window is still there";

    const auto stopped = Positions(Race());
    EXPECT_FALSE(AppHarness::WaitFor([&] { return Positions(Race()) != stopped; }, 200))
        << "a tick came after the close";
}
