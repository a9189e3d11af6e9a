#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/CWnd.h"
#include "platform/MessageMap.h"
#include "tests/support/WindowProbe.h"
#include "tests/support/EventLoop.h"

namespace {

// A window that counts its timer messages by id.
class TimerProbe : public CWnd {
public:
    std::map<UINT_PTR, int> m_ticks;

    void OnTimer(UINT_PTR nIDEvent)
    {
        ++m_ticks[nIDEvent];
        CWnd::OnTimer(nIDEvent);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimerProbe, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// A window that ends itself at its first tick the way a frame ends: its
// tick's handler passes the tick on to the default processing, then destroys
// the window, whose object deletes itself.
class EndsAtItsFirstTick : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>>* m_defaults = nullptr;
    bool* m_gone = nullptr;

    void OnTimer(UINT_PTR nIDEvent)
    {
        CWnd::OnTimer(nIDEvent);
        DestroyWindow();
    }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_defaults->push_back({message, wParam});
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override
    {
        *m_gone = true;
        delete this;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EndsAtItsFirstTick, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 5000)
{
    return testloop::WaitFor(cond, timeoutMs);
}

class WindowTimers : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_probe = std::make_unique<TimerProbe>();
        ASSERT_TRUE(m_probe->CreateEx(0, nullptr, "timers", WS_OVERLAPPED | WS_VISIBLE,
                                      CRect(0, 0, 100, 100), nullptr, 0));
    }
    void TearDown() override
    {
        m_probe->DestroyWindow();
        m_probe.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget* Widget() const { return WindowProbe(m_probe.get()).Widget(); }
    int Ticks(UINT_PTR id) { return m_probe->m_ticks[id]; }

    std::unique_ptr<TimerProbe> m_probe;
};

}  // namespace

// Guards against timers that deliver the wrong id, keep running after
// KillTimer, or stop each other.
TEST_F(WindowTimers, EachTimerDeliversItsIdUntilKilled)
{
    EXPECT_EQ(m_probe->SetTimer(1, 5), 1u);
    EXPECT_EQ(m_probe->SetTimer(2, 7), 2u);
    ASSERT_TRUE(WaitFor([&] { return Ticks(1) >= 3 && Ticks(2) >= 3; }));
    EXPECT_TRUE(m_probe->KillTimer(1));
    const int stopped = Ticks(1);
    const int running = Ticks(2);
    ASSERT_TRUE(WaitFor([&] { return Ticks(2) >= running + 3; })) << "killing 1 stopped 2";
    EXPECT_EQ(Ticks(1), stopped) << "timer 1 ticked after KillTimer";
    EXPECT_TRUE(m_probe->KillTimer(2));
    EXPECT_FALSE(m_probe->KillTimer(2));
    EXPECT_FALSE(m_probe->KillTimer(99));
    EXPECT_EQ(m_probe->m_ticks.size(), 2u) << "a tick with an id nobody set";
}

// Guards against a second SetTimer on a running id that adds a second timer or
// keeps the old schedule: the period must count anew from the call.
TEST_F(WindowTimers, SettingARunningIdReplacesItAndRestartsItsPeriod)
{
    QElapsedTimer clock;
    clock.start();
    m_probe->SetTimer(1, 1000);
    ASSERT_TRUE(WaitFor([&] { return clock.elapsed() >= 100; }));
    m_probe->SetTimer(1, 1000);
    const int qtId = WindowProbe(m_probe.get()).ToolkitTimer(1);
    // Had the first timer gone on, at most 900 ms would be left.
    EXPECT_GT(QAbstractEventDispatcher::instance()->remainingTime(qtId), 950);
    EXPECT_EQ(QAbstractEventDispatcher::instance()->registeredTimers(Widget()).size(), 1);
    EXPECT_EQ(Ticks(1), 0);
}

// Guards against timers that outlive their window and tick into a deleted one.
TEST_F(WindowTimers, TimersEndWithTheirWindow)
{
    m_probe->SetTimer(1, 1);
    ASSERT_TRUE(WaitFor([&] { return Ticks(1) >= 2; }));
    m_probe->DestroyWindow();
    const int ticks = Ticks(1);
    EXPECT_FALSE(WaitFor([&] { return Ticks(1) != ticks; }, 50)) << "a tick after the window went";
    EXPECT_EQ(m_probe->SetTimer(1, 1), 0u) << "a timer on a window that is gone";
}

// Guards the tick's way to its handler: the default processing the handler
// passes it on to must see the tick and its id, and a handler that destroys
// its window and deletes its object must leave nothing behind that reaches
// for them (the sanitized build sees such a reach).
TEST(WindowTick, TheHandlersDefaultSeesTheTickAndTheHandlerMayEndItsWindow)
{
    std::vector<std::pair<UINT, WPARAM>> defaults;
    bool gone = false;
    auto* wnd = new EndsAtItsFirstTick;
    wnd->m_defaults = &defaults;
    wnd->m_gone = &gone;
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "ends", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100),
                              nullptr, 0));
    defaults.clear();
    ASSERT_EQ(wnd->SetTimer(9, 1), 9u);
    ASSERT_TRUE(WaitFor([&] { return gone; }, 60000)) << "no tick came";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), std::pair<UINT, WPARAM>{WM_TIMER, 9}),
              defaults.end())
        << "the default processing never saw the tick";
}
