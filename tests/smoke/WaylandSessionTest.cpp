#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "ChildProcess.h"
#include "PrivateHome.h"
#include "WaylandTrace.h"
#include "WestonServer.h"

namespace {

using namespace std::chrono_literals;

// What the program said besides the protocol trace, whose lines begin with "[".
std::string Said(const std::string& output)
{
    std::string said;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        if (output[start] != '[')
            said += output.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return said;
}

}  // namespace

// Guards the Wayland session: the program runs on the toolkit's Wayland
// plugin, not on X11 through a fallback, and announces the window as the
// desktop entry's (the app_id a dock matches), with its caption, as a
// window of one fixed size, and draws it. The libwayland client's protocol trace is the
// record of what the program asked the compositor for.
TEST(WaylandSession, TheWindowComesUpNativelyWithTheDesktopEntrysAppId)
{
    if (RunTool({"sh", "-c", "command -v weston"}, CurrentEnvironment(), 10s)->code != 0)
        GTEST_SKIP() << "no weston on this machine";
    PrivateHome home;
    WestonServer weston(home);
    ASSERT_TRUE(weston.Running()) << weston.Problem();

    Environment env = weston.ClientEnvironment();
    env["QT_QPA_PLATFORM"] = "wayland";
    env["WAYLAND_DEBUG"] = "client";
    // Under the sanitizers: Mesa's EGL, which the Wayland plugin sets up, keeps
    // memory from a driver it has unloaded by the end, and only the slow
    // unwinder still sees the system library that the suppressions name.
    if (const auto lsan = env.find("LSAN_OPTIONS"); lsan != env.end())
        lsan->second += ":fast_unwind_on_malloc=0";
    ChildProcess program({TEKRUM_PROGRAM}, env);
    ASSERT_TRUE(program.Started());
    if (Has(program.Stderr(), "Wayland plugin is not installed"))
        GTEST_SKIP() << "no Wayland plugin for the toolkit on this machine";

    // The first buffer reaches the window's surface once it is drawn.
    const bool drawn = WaitFor([&] { return Has(program.Stderr(), ".attach(wl_buffer@"); }, 30s);
    const std::string trace = program.Stderr();
    ASSERT_TRUE(drawn) << "no buffer attached; the program said:\n" << trace.substr(0, 4000);
    EXPECT_TRUE(Has(trace, ".set_app_id(\"" TEKRUM_APP_ID "\")")) << "no app_id " TEKRUM_APP_ID;
    EXPECT_TRUE(Has(trace, ".set_title(\"TekRumPalvo\")")) << "no caption TekRumPalvo";
    // A fixed-size window: the least and the largest size it last asked for agree.
    EXPECT_EQ(LastArguments(trace, ".set_min_size("), LastArguments(trace, ".set_max_size("));
    EXPECT_NE(LastArguments(trace, ".set_min_size("), "") << "no size asked for";
    EXPECT_TRUE(program.Running()) << trace.substr(0, 4000);

    // The compositor gives a test no input and no close of its own: the
    // program is asked to end by the desktop's logout signal, and it ends as
    // File > Exit ends it, without the toolkit's complaints.
    ::kill(program.Pid(), SIGTERM);
    const auto status = program.Wait(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
    EXPECT_EQ(status->code, 0) << Said(program.Stderr());
    EXPECT_FALSE(Has(program.Stderr(), "QWaylandDisplay")) << Said(program.Stderr());
}
