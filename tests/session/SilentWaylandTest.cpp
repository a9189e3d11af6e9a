#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>

#include "DesktopSession.h"
#include "SilentBus.h"

namespace {

using namespace std::chrono_literals;

// Well past the few seconds start-up may wait for a compositor's answer.
constexpr auto HangGuard = 20s;

struct SilentWaylandCase {
    const char* name;
    const char* platform;     // QT_QPA_PLATFORM; nullptr: unset
    const char* sessionType;  // XDG_SESSION_TYPE; nullptr: unset
    bool xDisplay;            // DISPLAY names the session's X server
    bool windowOnX;           // expected: the window on X; else one line and status 1
};

void PrintTo(const SilentWaylandCase& c, std::ostream* os) { *os << c.name; }

class SilentWayland : public ::testing::TestWithParam<SilentWaylandCase> {
protected:
    DesktopSession m_desktop;
    TempDir m_socketDir;
};

}  // namespace

// Guards start-up against a Wayland display that accepts the connection and
// never answers (a hung compositor): the toolkit tries Wayland first whenever
// a Wayland display is named, and waits for its first answer for ever,
// without a word. Within a few seconds the window comes on the X display
// where one is given and the toolkit may use it (and a SIGTERM ends the
// program as File > Exit does); otherwise one line names the Wayland display
// and the program ends with status 1.
TEST_P(SilentWayland, TheWindowComesOnXOrOneLineNamesTheWaylandDisplay)
{
    ASSERT_EQ(m_desktop.Problem(), "");
    const SilentWaylandCase& c = GetParam();
    const SilentBus compositor(m_socketDir.Path() + "/wayland-silent");
    ASSERT_TRUE(compositor.Listening());
    const std::string socket = m_socketDir.Path() + "/wayland-silent";

    Environment& env = m_desktop.ProgramEnvironment();
    env["WAYLAND_DISPLAY"] = socket;
    env.erase("QT_QPA_PLATFORM");
    env.erase("XDG_SESSION_TYPE");
    if (c.platform)
        env["QT_QPA_PLATFORM"] = c.platform;
    if (c.sessionType)
        env["XDG_SESSION_TYPE"] = c.sessionType;
    if (!c.xDisplay)
        env.erase("DISPLAY");

    if (c.windowOnX) {
        ASSERT_TRUE(m_desktop.Start(m_desktop.PrivateFolder(), {}, {}, HangGuard))
            << "no window within " << HangGuard.count() << " s\n" << m_desktop.ProgramOutput();
        ASSERT_EQ(::kill(m_desktop.Program().Pid(), SIGTERM), 0);
        const auto status = m_desktop.Program().Wait(HangGuard);
        ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
        EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
        EXPECT_EQ(status->code, 0) << m_desktop.ProgramOutput();
        return;
    }
    ChildProcess program({m_desktop.Entry().program}, env);
    ASSERT_TRUE(program.Started());
    const auto status = program.Wait(HangGuard);
    ASSERT_TRUE(status.has_value()) << "still running after " << HangGuard.count() << " s";
    EXPECT_GT(compositor.Accepted(), 0) << "the program never tried the Wayland display";
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
    EXPECT_EQ(status->code, 1);
    const std::string err = program.Stderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("Wayland display"), std::string::npos) << err;
    EXPECT_NE(err.find("WAYLAND_DISPLAY=" + socket), std::string::npos) << err;
    EXPECT_EQ(program.Stdout(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentWayland,
    ::testing::Values(
        SilentWaylandCase{"ToldWayland", "wayland", nullptr, false, false},
        // Told Wayland alone, the program does not choose X for the user.
        SilentWaylandCase{"ToldWaylandBesideX", "wayland", nullptr, true, false},
        SilentWaylandCase{"ToldWaylandThenX", "wayland;xcb", nullptr, true, true},
        SilentWaylandCase{"WaylandSession", nullptr, "wayland", false, false},
        SilentWaylandCase{"WaylandSessionBesideX", nullptr, "wayland", true, true},
        SilentWaylandCase{"WaylandDisplayBesideX", nullptr, nullptr, true, true}),
    [](const ::testing::TestParamInfo<SilentWaylandCase>& info) { return info.param.name; });
