#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <memory>
#include <string>

#include "ProgramOnDisplay.h"
#include "Sandbox.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace std::chrono_literals;

constexpr auto HangGuard = 20s;

// Starts the program with the ending signals blocked, as whoever started it
// may have left them: a mask of blocked signals is inherited through fork
// and exec, and so is an ignored signal (nohup ignores SIGHUP).
std::unique_ptr<ProgramOnDisplay> StartBlocked(const std::string& display, const Launch& launch,
                                               bool hangUpIgnored = false)
{
    sigset_t blocked, before;
    sigemptyset(&blocked);
    for (const int signo : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&blocked, signo);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &before);
    struct sigaction ignore {}, hangUp {};
    ignore.sa_handler = SIG_IGN;
    if (hangUpIgnored)
        ::sigaction(SIGHUP, &ignore, &hangUp);
    auto program = std::make_unique<ProgramOnDisplay>(display, launch);
    if (hangUpIgnored)
        ::sigaction(SIGHUP, &hangUp, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return program;
}

// A signal mask line of /proc/PID/status ("SigBlk:", "SigIgn:"), as a set.
unsigned long long MaskOf(pid_t pid, const std::string& field)
{
    const std::string status = ReadWholeFile("/proc/" + std::to_string(pid) + "/status");
    const auto at = status.find("\n" + field + ":");
    return at == std::string::npos ? ~0ULL : std::stoull(status.substr(at + field.size() + 2), nullptr, 16);
}

bool Has(unsigned long long mask, int signo) { return (mask >> (signo - 1)) & 1; }

class BlockedSignals : public ::testing::TestWithParam<int> {};

}  // namespace

// Guards against signals that whoever started the program had blocked: they
// stayed pending and the program ran on, a logout or Ctrl+C never ending it.
// Each ending signal, sent to a program started with all three blocked, ends
// it as File > Exit does, with status 0 and the run's file in the profile.
TEST_P(BlockedSignals, EachEndingSignalEndsTheProgramWithTheProfileWritten)
{
    const XvfbServer server;
    if (!server.Running())
        GTEST_SKIP() << server.Problem();
    if (!CanDrive(server.Display()))
        GTEST_SKIP() << "no xdotool";
    const Sandbox box;
    const auto program = StartBlocked(server.Display(), box.LaunchWith({box.Document()}));
    ASSERT_NE(program->WaitForWindow("^TekRumPalvo$", HangGuard), "") << program->Process().Output();
    ASSERT_EQ(::kill(program->Process().Pid(), GetParam()), 0);
    const auto status = program->Process().Wait(HangGuard);
    ASSERT_TRUE(status.has_value()) << "still running after signal " << GetParam();
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
    EXPECT_EQ(status->code, 0) << program->Process().Output();
    EXPECT_NE(box.Read(std::string("config/") + Sandbox::Profile).find("File1=" + box.Document() + "\n"),
              std::string::npos)
        << "the run's file is not in the profile";
}

INSTANTIATE_TEST_SUITE_P(EachSignal, BlockedSignals, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// Under nohup the program starts with SIGHUP ignored, and blocked besides: a
// closed terminal must not end it. Once running it blocks none of the three
// signals, still ignores SIGHUP, and SIGTERM ends it as File > Exit does.
TEST(BlockedSignals, AnIgnoredHangUpStaysIgnoredWhileTheOthersEndTheProgram)
{
    const XvfbServer server;
    if (!server.Running())
        GTEST_SKIP() << server.Problem();
    if (!CanDrive(server.Display()))
        GTEST_SKIP() << "no xdotool";
    const Sandbox box;
    const auto program = StartBlocked(server.Display(), box.LaunchWith({box.Document()}), true);
    ASSERT_NE(program->WaitForWindow("^TekRumPalvo$", HangGuard), "") << program->Process().Output();
    const pid_t pid = program->Process().Pid();
    const unsigned long long blocked = MaskOf(pid, "SigBlk");
    const unsigned long long ignored = MaskOf(pid, "SigIgn");
    for (const int signo : {SIGTERM, SIGHUP, SIGINT})
        EXPECT_FALSE(Has(blocked, signo)) << sigabbrev_np(signo) << " is still blocked";
    EXPECT_TRUE(Has(ignored, SIGHUP)) << "SIGHUP is no longer ignored";
    EXPECT_FALSE(Has(ignored, SIGTERM) || Has(ignored, SIGINT));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const auto status = program->Process().Wait(HangGuard);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_TRUE(status->exited && status->code == 0) << program->Process().Output();
}
