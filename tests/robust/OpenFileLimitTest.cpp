#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

#include "ProgramOnDisplay.h"
#include "Sandbox.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace std::chrono_literals;

constexpr auto HangGuard = 20s;

std::vector<std::string> UnderLimit(rlim_t soft, rlim_t hard)
{
    return {"prlimit", "--nofile=" + std::to_string(soft) + ":" + std::to_string(hard), "--"};
}

// The hard limit this test may give: one above the soft limits tried, no
// higher than its own (only the superuser may raise it).
rlim_t HardLimitAbove()
{
    rlimit own {};
    ::getrlimit(RLIMIT_NOFILE, &own);
    return std::min<rlim_t>(own.rlim_max, 4096);
}

}  // namespace

// Guards against a crash at a low open-file limit: GLib aborts the process
// (SIGTRAP) when it cannot make an event loop's wake-up pipe, at start-up
// with 8 descriptors, when the open dialog opens with 12 or 16, and the
// profile was then lost. With a hard limit above, each soft limit is raised:
// the window comes, Ctrl+O opens the dialog, Escape closes it, and SIGTERM
// ends the program with status 0 and the run's file in the profile.
TEST(OpenFileLimit, ALowSoftLimitIsRaisedThroughStartTheOpenDialogAndExit)
{
    const XvfbServer server;
    if (!server.Running())
        GTEST_SKIP() << server.Problem();
    if (!CanDrive(server.Display()))
        GTEST_SKIP() << "no xdotool";
    const rlim_t hard = HardLimitAbove();
    if (hard < 256)
        GTEST_SKIP() << "this process's own hard limit is " << hard;

    for (const rlim_t soft : {8, 12, 16, 20}) {
        SCOPED_TRACE("soft limit " + std::to_string(soft));
        const Sandbox box;
        ProgramOnDisplay program(server.Display(), box.LaunchWith({box.Document()}),
                                 UnderLimit(soft, hard));
        const std::string window = program.WaitForWindow("^TekRumPalvo$", HangGuard);
        ASSERT_NE(window, "") << "no window\n" << program.Process().Output();
        ASSERT_TRUE(program.PressKeys(window, {"ctrl+o"}));
        const std::string dialog = program.WaitForWindow("^開く$", HangGuard);
        ASSERT_NE(dialog, "") << "no open dialog\n" << program.Process().Output();
        ASSERT_TRUE(program.PressKeys(dialog, {"Escape"}));
        ASSERT_EQ(::kill(program.Process().Pid(), SIGTERM), 0);
        const auto status = program.Process().Wait(HangGuard);
        ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
        EXPECT_TRUE(status->exited) << "ended by signal " << status->signal << "\n"
                                    << program.Process().Output();
        EXPECT_EQ(status->code, 0) << program.Process().Output();
        EXPECT_NE(box.Read(std::string("config/") + Sandbox::Profile)
                      .find("File1=" + box.Document() + "\n"),
                  std::string::npos)
            << "the run's file is not in the profile";
    }
}

// A hard limit too low for the toolkit: the program says so in one line and
// ends with status 1, instead of dying of a signal on the way.
TEST(OpenFileLimit, AHardLimitTooLowEndsWithOneLineAndStatusOne)
{
    const Sandbox box;
    Launch launch = box.LaunchWith({box.Document()});
    const XvfbServer server;
    if (!server.Running())
        GTEST_SKIP() << server.Problem();
    ProgramOnDisplay program(server.Display(), launch, UnderLimit(8, 8));
    const auto status = program.Process().Wait(HangGuard);
    ASSERT_TRUE(status.has_value()) << "still running";
    const std::string output = program.Process().Output();
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal << "\n" << output;
    EXPECT_EQ(status->code, 1) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("open-file limit"), std::string::npos) << output;
}

// A hard limit between what the program needs and what it would like (64 and
// 1024): the soft limit is raised to the hard limit itself, which is all a
// user may ask, and the program runs; asking for more would be refused and
// leave the limit where it was.
TEST(OpenFileLimit, ASoftLimitIsRaisedToAHardLimitBelowWhatTheProgramWouldLike)
{
    const XvfbServer server;
    if (!server.Running())
        GTEST_SKIP() << server.Problem();
    if (!CanDrive(server.Display()))
        GTEST_SKIP() << "no xdotool";
    constexpr rlim_t hard = 100;
    if (HardLimitAbove() < hard)
        GTEST_SKIP() << "this process's own hard limit is " << HardLimitAbove();
    const Sandbox box;
    ProgramOnDisplay program(server.Display(), box.LaunchWith({box.Document()}), UnderLimit(8, hard));
    ASSERT_NE(program.WaitForWindow("^TekRumPalvo$", HangGuard), "") << "no window\n"
                                                                     << program.Process().Output();
    // "Max open files  <soft>  <hard>  files", as the running program has it.
    const std::string limits =
        ReadWholeFile("/proc/" + std::to_string(program.Process().Pid()) + "/limits");
    const auto line = limits.find("Max open files");
    ASSERT_NE(line, std::string::npos) << limits;
    std::istringstream fields(limits.substr(line + std::strlen("Max open files")));
    std::string soft, hardNow;
    fields >> soft >> hardNow;
    EXPECT_EQ(soft, std::to_string(hard)) << limits.substr(line, limits.find('\n', line) - line);
    EXPECT_EQ(hardNow, std::to_string(hard));
    ASSERT_EQ(::kill(program.Process().Pid(), SIGTERM), 0);
    const auto status = program.Process().Wait(HangGuard);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_TRUE(status->exited && status->code == 0) << program.Process().Output();
}
