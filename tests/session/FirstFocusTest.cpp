#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "AccessibilityBus.h"
#include "DesktopSession.h"
#include "ScreenReader.h"

namespace {

using namespace std::chrono_literals;

std::string Describe(const std::vector<ScreenReader::Arrival>& arrivals)
{
    std::ostringstream out;
    for (const ScreenReader::Arrival& a : arrivals)
        out << "  " << a.type << " pid=" << a.pid << " [" << a.role << " | " << a.name << "]\n";
    return out.str();
}

// What the reader heard from pid after its window's activation: the first
// object that took the focus, as "role | name", or empty.
std::string FirstFocusAfterActivation(const std::vector<ScreenReader::Arrival>& arrivals, pid_t pid)
{
    bool activated = false;
    for (const ScreenReader::Arrival& a : arrivals) {
        if (a.pid != pid)
            continue;
        if (a.type == "window:activate")
            activated = true;
        else if (activated)
            return a.role + " | " + a.name;
    }
    return {};
}

const std::string ViewAtRest =
    "filler | どれが一番になるでしょう 今回のﾊﾟｿｺﾝのこれからが分かります(?)";

}  // namespace

// Guards the first thing a blind user hears of the program: a screen reader
// follows the activation of a window and then the focus in it, and a start
// that tells neither leaves it silent (a key then races unheard). Started
// again and again under a reader that listens from before each start, every
// start tells the frame's activation and then the view's focus, the view
// reading as the waiting picture.
TEST(FirstFocusOnTheDesktop, EveryStartTellsTheActivationAndThenTheViewsFocus)
{
    DesktopSession desktop;
    ASSERT_EQ(desktop.Problem(), "");
    TempDir busDir;
    AccessibilityBus bus(desktop.ProgramEnvironment(), busDir.Path());
    ASSERT_EQ(bus.Problem(), "");
    for (const auto& [name, value] : bus.ClientEnvironment())
        desktop.ProgramEnvironment()[name] = value;
    ScreenReader reader(bus.Address());

    for (int start = 1; start <= 8; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_TRUE(desktop.Start(desktop.Entry().folder)) << desktop.ProgramOutput();
        const pid_t pid = desktop.Program().Pid();
        EXPECT_TRUE(reader.HearActivationThenFocus(pid, Patience))
            << "no activation and focus heard:\n" << Describe(reader.ArrivalsSoFar());
        EXPECT_EQ(FirstFocusAfterActivation(reader.ArrivalsSoFar(), pid), ViewAtRest)
            << Describe(reader.ArrivalsSoFar());
        desktop.Program().Stop();
    }
}

// Guards against a first focus lost to the toolkit's bridge, which connects
// to the accessibility bus only once the session's launcher has said where
// it is, and drops the activation and the focus that came before: here the
// launcher answers a second late, after the window has been activated and
// the view has the focus. The reader still hears the frame activated and
// then the view focused, each once.
TEST(FirstFocusOnTheDesktop, ABridgeThatConnectsAfterTheActivationStillTellsIt)
{
    DesktopSession desktop;
    ASSERT_EQ(desktop.Problem(), "");
    // The accessibility bus and its registry, from a launcher that names the
    // bus on no display: the toolkit would connect at once to a bus named on
    // the display, and the program must find it only through the launcher.
    Environment withoutDisplay = desktop.ProgramEnvironment();
    withoutDisplay.erase("DISPLAY");
    withoutDisplay.erase("WAYLAND_DISPLAY");
    TempDir a11yDir;
    AccessibilityBus a11y(withoutDisplay, a11yDir.Path());
    ASSERT_EQ(a11y.Problem(), "");
    // The program's session bus, where the slow launcher is the one to ask.
    TempDir sessionDir;
    AccessibilityBus session(desktop.ProgramEnvironment(), sessionDir.Path(),
                             AccessibilityBus::Launch::Later);
    ASSERT_EQ(session.Problem(), "");
    for (const auto& [name, value] : session.ClientEnvironment())
        desktop.ProgramEnvironment()[name] = value;
    ChildProcess launcher({"/usr/bin/python3", TEKRUM_SLOW_LAUNCHER, a11y.Address(), "1.0"},
                          desktop.ProgramEnvironment());
    ASSERT_TRUE(launcher.Started());
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (launcher.Stdout().find("ready") == std::string::npos) {
        ASSERT_TRUE(launcher.Running()) << launcher.Stderr();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the slow launcher never came up";
        std::this_thread::sleep_for(20ms);
    }

    ScreenReader reader(a11y.Address());
    ASSERT_TRUE(desktop.Start(desktop.Entry().folder)) << desktop.ProgramOutput();
    const pid_t pid = desktop.Program().Pid();
    EXPECT_TRUE(reader.HearActivationThenFocus(pid, Patience))
        << "no activation and focus heard:\n" << Describe(reader.ArrivalsSoFar());
    EXPECT_EQ(FirstFocusAfterActivation(reader.ArrivalsSoFar(), pid), ViewAtRest)
        << Describe(reader.ArrivalsSoFar());
    // Nothing told twice: a reader speaks every activation it hears.
    reader.ListenUntil([] { return false; }, 2s);
    int activations = 0;
    for (const ScreenReader::Arrival& a : reader.ArrivalsSoFar())
        activations += a.pid == pid && a.type == "window:activate" ? 1 : 0;
    EXPECT_EQ(activations, 1) << Describe(reader.ArrivalsSoFar());
    EXPECT_TRUE(desktop.Program().Running()) << desktop.ProgramOutput();
    desktop.Program().Stop();
}
