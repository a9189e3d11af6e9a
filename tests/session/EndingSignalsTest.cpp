#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include <signal.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>

#include "BoardReading.h"
#include "DesktopSession.h"
#include "ExpectedView.h"

using namespace ExpectedView;

namespace {

// What the program is doing when the signal comes.
enum class State { Idle, Racing, MenuOpen, AboutBox, MessageBox, FileDialog };

const char* NameOf(State state)
{
    switch (state) {
    case State::Idle: return "Idle";
    case State::Racing: return "Racing";
    case State::MenuOpen: return "MenuOpen";
    case State::AboutBox: return "AboutBox";
    case State::MessageBox: return "MessageBox";
    case State::FileDialog: return "FileDialog";
    }
    return "?";
}

const char* NameOfSignal(int signo)
{
    switch (signo) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    }
    return "?";
}


// The process's state as /proc shows it: 'T' for stopped.
char StateLetter(pid_t pid)
{
    const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : '?';
}

// The installed program with a document of its own, brought to a state.
template <typename Param>
class ProgramInState : public ::testing::TestWithParam<Param> {
protected:
    // Started in the private folder (no help.html there) with a file of its
    // own on the command line, which this run puts in the recent-file list;
    // for the message box, a copy without the installed help page beside it.
    void StartWithDocument(State state)
    {
        ASSERT_EQ(m_desktop.Problem(), "");
        m_document = m_desktop.PrivateFolder() + "/letter";
        std::ofstream(m_document) << "";
        const std::string program =
            state == State::MessageBox ? m_desktop.ProgramWithoutData() : std::string();
        ASSERT_TRUE(m_desktop.Start(m_desktop.PrivateFolder(), {m_document}, program))
            << m_desktop.ProgramOutput();
    }

    void Reach(State state)
    {
        switch (state) {
        case State::Idle:
            return;
        case State::Racing: {
            const QImage bare = Track();
            ASSERT_TRUE(m_desktop.ClickView(StartCarMiddle(3)));
            // The first tick's track covers the prompt.
            ASSERT_TRUE(m_desktop.WaitForView(
                [&](const QImage& v) { return DifferingPixels(v, bare, PromptArea()) == 0; }))
                << "no race after the click";
            return;
        }
        case State::MenuOpen: {
            ASSERT_TRUE(m_desktop.OpenMenu("alt+f")) << "Alt+F opened no menu";
            return;
        }
        case State::AboutBox: {
            ASSERT_TRUE(m_desktop.OpenMenu("alt+h")) << "Alt+H opened no menu";
            ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"a"}));
            ASSERT_TRUE(m_desktop.WaitUntil(
                [&] { return !m_desktop.Windows("^TekRumPalvoのﾊﾞｰｼﾞｮﾝ情報$").empty(); }))
                << "no About box";
            return;
        }
        case State::MessageBox:
            ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"F1"}));
            ASSERT_TRUE(m_desktop.WaitUntil([&] { return !m_desktop.MessageBoxes().empty(); }))
                << "F1 without help.html showed no message box";
            return;
        case State::FileDialog:
            ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"ctrl+o"}));
            ASSERT_TRUE(m_desktop.WaitUntil([&] { return !m_desktop.Windows("^開く$").empty(); }))
                << "Ctrl+O showed no open dialog";
            return;
        }
    }

    // Ended as File > Exit ends it: by itself, status 0, this run's file the
    // first recent file.
    void ExpectEndedAsExitDoes(const std::string& what)
    {
        const auto status = m_desktop.Program().Wait(Patience);
        ASSERT_TRUE(status.has_value()) << "still running after " << what;
        EXPECT_TRUE(status->exited) << what << ": ended by signal " << status->signal;
        EXPECT_EQ(status->code, 0) << m_desktop.ProgramOutput();
        const std::string profile = m_desktop.ProfileText();
        EXPECT_NE(profile.find("File1=" + m_document + "\n"), std::string::npos)
            << what << ": the profile holds:\n" << profile;
    }

    DesktopSession m_desktop;
    std::string m_document;
};

using EndingSignals = ProgramInState<std::tuple<int, State>>;
using Logout = ProgramInState<State>;
class ManySignals : public ProgramInState<State> {};

const auto EachState = ::testing::Values(State::Idle, State::Racing, State::MenuOpen,
                                         State::AboutBox, State::MessageBox, State::FileDialog);

}  // namespace

// Guards a logout, a closed terminal and Ctrl+C against losing the run: in
// every state, with a menu, boxes or dialogs open or a race running, the signal ends
// the program as File > Exit does, with status 0 and the profile written, so
// the file of this run is the first recent file.
TEST_P(EndingSignals, EndTheProgramAsExitDoesAndTheRunsRecentFileIsKept)
{
    const auto [signo, state] = GetParam();
    StartWithDocument(state);
    if (HasFatalFailure())
        return;
    Reach(state);
    if (HasFatalFailure())
        return;

    ASSERT_EQ(::kill(m_desktop.Program().Pid(), signo), 0);
    const auto status = m_desktop.Program().Wait(Patience);
    ASSERT_TRUE(status.has_value()) << "still running after the signal";
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
    EXPECT_EQ(status->code, 0) << m_desktop.ProgramOutput();
    const std::string profile = m_desktop.ProfileText();
    EXPECT_NE(profile.find("File1=" + m_document + "\n"), std::string::npos)
        << "the profile holds:\n" << profile;
}

INSTANTIATE_TEST_SUITE_P(
    EachSignalInEachState, EndingSignals,
    ::testing::Combine(::testing::Values(SIGTERM, SIGHUP, SIGINT), EachState),
    [](const ::testing::TestParamInfo<std::tuple<int, State>>& info) {
        return std::string(NameOfSignal(std::get<0>(info.param))) + "While" +
               NameOf(std::get<1>(info.param));
    });

// Guards a logout against losing the run: the session's end sends SIGTERM
// and at once SIGHUP, and the second, coming while the program ends, is the
// same request, not an order to end at once by the signal.
TEST_P(Logout, SigtermAndAtOnceSighupEndTheProgramAsExitDoes)
{
    const State state = GetParam();
    StartWithDocument(state);
    if (HasFatalFailure())
        return;
    Reach(state);
    if (HasFatalFailure())
        return;
    const pid_t pid = m_desktop.Program().Pid();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    ExpectEndedAsExitDoes("SIGTERM and SIGHUP");
}

INSTANTIATE_TEST_SUITE_P(InEachState, Logout, EachState,
                         [](const ::testing::TestParamInfo<State>& info) {
                             return std::string("While") + NameOf(info.param);
                         });

// The same for a storm of fifty signals of the three kinds, mid-race.
TEST_F(ManySignals, AStormOfThemMidRaceIsOneRequestToEnd)
{
    StartWithDocument(State::Racing);
    if (HasFatalFailure())
        return;
    Reach(State::Racing);
    if (HasFatalFailure())
        return;
    const pid_t pid = m_desktop.Program().Pid();
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(::kill(pid, std::array{SIGTERM, SIGHUP, SIGINT}[i % 3]), 0);
    ExpectEndedAsExitDoes("fifty signals");
}

// And for a program stopped meanwhile, which gets a logout's two signals
// together when it goes on.
TEST_F(ManySignals, AStoppedProgramGivenALogoutsPairEndsAsExitDoes)
{
    StartWithDocument(State::Idle);
    if (HasFatalFailure())
        return;
    const pid_t pid = m_desktop.Program().Pid();
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return StateLetter(pid) == 'T'; })) << "did not stop";
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ExpectEndedAsExitDoes("SIGTERM and SIGHUP while stopped");
}

// Holds the program's monotonic clock at `at` (see HeldClockShim.cpp).
static bool HoldClock(const std::string& file, std::chrono::nanoseconds at)
{
    const std::int64_t value = at.count();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::pwrite(fd, &value, sizeof value, 0) == static_cast<ssize_t>(sizeof value);
    ::close(fd);
    return written;
}

// Guards the way out of a program stuck while it ends (here its profile's
// disk stops answering): Ctrl+C again, 3 s or more after the first, ends it
// at once, by the signal; pressed again sooner, even just under 3 s later,
// it is still the first request. The program's clock is held for each
// signal, so that what it sees is exactly 2.999 s and then 3 s.
TEST(EndingSignal, AnotherOneSecondsLaterEndsAStuckProgramAtOnce)
{
    using std::chrono::milliseconds;
    DesktopSession desktop;
    ASSERT_EQ(desktop.Problem(), "");
    const std::string stalled = desktop.PrivateFolder() + "/stalled";
    const std::string clock = desktop.PrivateFolder() + "/clock";
    ASSERT_TRUE(WriteWholeFile(clock, std::string(sizeof(std::int64_t), '\0')));
    desktop.SetEnvironment("LD_PRELOAD", TEKRUM_FAULT_SHIM ":" TEKRUM_HELD_CLOCK_SHIM);
    desktop.SetEnvironment("TEKRUM_HELD_CLOCK", clock);
    desktop.SetEnvironment("TEKRUM_FAULT_FOLDER", desktop.ConfigFolder());
    desktop.SetEnvironment("TEKRUM_FAULT_CALL", "fsync");
    desktop.SetEnvironment("TEKRUM_FAULT_NTH", "1");
    desktop.SetEnvironment("TEKRUM_FAULT_ACTION", "stall");
    desktop.SetEnvironment("TEKRUM_FAULT_MARK", stalled);
    ASSERT_TRUE(desktop.Start(desktop.PrivateFolder())) << desktop.ProgramOutput();
    const pid_t pid = desktop.Program().Pid();
    // Ahead of anything the program has read from the clock so far.
    const auto first = std::chrono::steady_clock::now().time_since_epoch() + std::chrono::seconds(1);
    ASSERT_TRUE(HoldClock(clock, first));
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    ASSERT_TRUE(desktop.WaitUntil([&] { return std::filesystem::exists(stalled); }))
        << "the profile's write did not begin: " << desktop.ProgramOutput();
    ASSERT_TRUE(HoldClock(clock, first + milliseconds(2999)));
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    EXPECT_FALSE(desktop.Program().Wait(milliseconds(500)).has_value())
        << "a second Ctrl+C 2.999 s later ended the program";
    ASSERT_TRUE(HoldClock(clock, first + milliseconds(3000)));
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    // The stalled write would hold it for a minute.
    const auto status = desktop.Program().Wait(std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value()) << "still running after Ctrl+C 3 s later";
    EXPECT_FALSE(status->exited) << "ended by exit " << status->code;
    EXPECT_EQ(status->signal, SIGINT);
}
