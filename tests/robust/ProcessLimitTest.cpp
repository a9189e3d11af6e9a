#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ProgramOnDisplay.h"
#include "Sandbox.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace std::chrono_literals;

constexpr auto HangGuard = 20s;

// The account the program runs as: the limit binds only an ordinary user.
std::optional<Account> Demoted()
{
    if (::geteuid() != 0)
        return std::nullopt;
    const passwd* const nobody = ::getpwnam("nobody");
    return nobody ? Account{nobody->pw_uid, nobody->pw_gid} : Account{};
}

class ProcessLimit : public ::testing::TestWithParam<bool> {};

}  // namespace

// Guards start-up at the user's process limit (`prlimit --nproc=1`): the
// toolkit could make none of its threads, said so, and then waited for ever
// for the bus connection's thread before the first window, a SIGTERM doing
// nothing; with a session bus or without. The program says in one line that
// the process limit is reached and ends with status 1.
TEST_P(ProcessLimit, AtTheLimitOneLineSaysSoAndTheStatusIsOne)
{
    const XvfbServer server;
    if (!server.Running())
        GTEST_SKIP() << server.Problem();
    const Sandbox box;
    Launch launch = box.LaunchWith({box.Document()});
    launch.unprivileged = true;
    const unprivileged::FolderLoan loan(box.Root(), unprivileged::Nobody());
    if (::geteuid() == 0)
        ASSERT_TRUE(loan.Lent());

    std::unique_ptr<ChildProcess> bus;
    if (GetParam()) {
        // The user's own session bus, in the user's runtime folder.
        const std::string socket = box.Root() + "/runtime/bus";
        ChildOptions options;
        options.account = Demoted();
        bus = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                     "--address=unix:path=" + socket},
            launch.environment, options);
        struct stat st {};
        for (const auto deadline = std::chrono::steady_clock::now() + HangGuard;
             ::stat(socket.c_str(), &st) != 0 && bus->Running() &&
             std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(::stat(socket.c_str(), &st), 0) << "no session bus: " << bus->Stderr();
        launch.environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket;
    }

    ProgramOnDisplay program(server.Display(), launch, {"prlimit", "--nproc=1", "--"});
    const auto status = program.Process().Wait(HangGuard);
    if (!status) {
        ::kill(program.Process().Pid(), SIGTERM);
        const bool ended = program.Process().Wait(HangGuard).has_value();
        FAIL() << "still running after " << HangGuard.count() << " s"
               << (ended ? "" : ", and after SIGTERM") << "\n" << program.Process().Output();
    }
    const std::string output = program.Process().Output();
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal << "\n" << output;
    EXPECT_EQ(status->code, 1) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("process limit"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutASessionBus, ProcessLimit, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithSessionBus" : "WithoutSessionBus");
                         });
