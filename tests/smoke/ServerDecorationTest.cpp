#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "PrivateHome.h"
#include "SessionFree.h"
#include "WaylandTrace.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* Socket = "tekrum-kwin";

}  // namespace

// Guards the window under a compositor that draws the title bar itself and
// never tells the client its height (KWin on Wayland): the client is sized as
// under a typical title bar, 798 x 209, instead of the whole outer 800 x 230,
// which left a band of background under the track.
TEST(ServerDecoration, UnderACompositorsOwnTitleBarTheClientIsSizedAsUnderATypicalOne)
{
    const std::string kwin = RunTool({"sh", "-c", "command -v kwin_wayland"}, CurrentEnvironment(), 10s)->code == 0
                                 ? "kwin_wayland"
                                 : "";
    if (kwin.empty())
        GTEST_SKIP() << "no kwin_wayland on this machine";
    PrivateHome home;
    Environment env = WithoutUsersSession(CurrentEnvironment());
    for (const auto& [name, value] : home.Variables())
        env[name] = value;
    // The installed binary carries a file capability that a container may
    // refuse to execute; a copy of it carries none.
    const std::string copy = home.Path() + "/kwin_wayland";
    ASSERT_TRUE(RunTool({"sh", "-c", "cp \"$(command -v kwin_wayland)\" \"$0\"", copy}, env, 10s)->code == 0);
    ChildProcess compositor({"dbus-run-session", "--", copy, "--virtual", "--width", "1024", "--height", "768",
                             "--socket", Socket},
                            env);
    ASSERT_TRUE(compositor.Started());
    const std::string socket = env.at("XDG_RUNTIME_DIR") + "/" + Socket;
    if (!WaitFor([&] { return std::filesystem::exists(socket) || !compositor.Running(); }, 30s) ||
        !compositor.Running())
        GTEST_SKIP() << "kwin_wayland does not start here: " << compositor.Stderr().substr(0, 600);

    env["WAYLAND_DISPLAY"] = Socket;
    env["QT_QPA_PLATFORM"] = "wayland";
    env["WAYLAND_DEBUG"] = "client";
    ChildProcess program({TEKRUM_PROGRAM}, env);
    ASSERT_TRUE(program.Started());
    // Mode 2 of the decoration's configure: the compositor decorates.
    const bool configured = WaitFor(
        [&] {
            const std::string trace = program.Stderr();
            const auto mode = trace.find("zxdg_toplevel_decoration_v1@");
            return mode != std::string::npos && Has(trace.substr(mode), ".configure(2)") &&
                   Has(trace, ".attach(wl_buffer@");
        },
        30s);
    const std::string trace = program.Stderr();
    ASSERT_TRUE(configured) << "the compositor did not decorate the window; the program said:\n"
                            << trace.substr(0, 4000);
    EXPECT_EQ(LastArguments(trace, ".set_min_size("), "798, 209");
    EXPECT_EQ(LastArguments(trace, ".set_max_size("), "798, 209");
    program.Stop();
    compositor.Stop();
}
