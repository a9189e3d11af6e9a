#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ProgramOnDisplay.h"
#include "Sandbox.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace std::chrono_literals;

// Processes whose environment holds the entry: the run's own and anything
// they started, daemons that went to the background included.
std::vector<pid_t> ProcessesWith(const std::string& entry)
{
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (const dirent* e = ::readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
        if (pid <= 0)
            continue;
        const std::string environment =
            ReadWholeFile("/proc/" + std::to_string(pid) + "/environ");
        if (environment.find(entry + '\0') != std::string::npos)
            found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

std::string CommandOf(pid_t pid)
{
    std::string words = ReadWholeFile("/proc/" + std::to_string(pid) + "/cmdline");
    for (char& c : words)
        if (c == '\0')
            c = ' ';
    return words;
}

}  // namespace

// Guards against a bus that the run starts and leaves: with no session bus
// the bus library would start one (dbus-launch, on a display), which runs on
// after the program has ended and writes ~/.dbus/. A run on a display with no
// bus address, dbus-launch on its PATH, ended by SIGTERM, leaves no process
// and no file behind but its profile.
TEST(NoSessionBus, ARunStartsNoBusAndLeavesNothingBehind)
{
    const XvfbServer server;
    if (!server.Running())
        GTEST_SKIP() << server.Problem();
    if (!CanDrive(server.Display()))
        GTEST_SKIP() << "no xdotool";
    if (!ToolSucceeds({"sh", "-c", "command -v dbus-launch"}, CurrentEnvironment(), 5s))
        GTEST_SKIP() << "no dbus-launch: nothing would start a bus (Debian: dbus-x11)";

    const Sandbox box;
    Launch launch = box.LaunchWith({box.Document()});
    launch.environment.erase("DBUS_SESSION_BUS_ADDRESS");
    // What the run's processes, and theirs, carry in their environment.
    const std::string mark = "TEKRUM_TEST_RUN=" + box.Root();
    launch.environment["TEKRUM_TEST_RUN"] = box.Root();
    const FolderSnapshot before = box.Snapshot();
    {
        ProgramOnDisplay program(server.Display(), launch);
        ASSERT_NE(program.WaitForWindow("^TekRumPalvo$", 20s), "") << program.Process().Output();
        ASSERT_EQ(::kill(program.Process().Pid(), SIGTERM), 0);
        const auto status = program.Process().Wait(20s);
        ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
        EXPECT_TRUE(status->exited && status->code == 0) << program.Process().Output();
    }
    // A bus being started goes to the background at once; give one on its
    // way the time to show.
    std::this_thread::sleep_for(1s);
    const std::vector<pid_t> left = ProcessesWith(mark);
    for (const pid_t pid : left) {
        ADD_FAILURE() << "left running: " << pid << " " << CommandOf(pid);
        ::kill(pid, SIGKILL);
    }
    const std::vector<std::string> changes =
        before.ChangesIn(box.Snapshot(), box.ProfileAndItsFolders("config"));
    EXPECT_TRUE(changes.empty()) << "changed: " << changes.front();
}
