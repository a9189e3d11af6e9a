#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "AccessibilityBus.h"
#include "DesktopSession.h"
#include "SigtermEnding.h"
#include "SilentBus.h"

namespace {

using namespace std::chrono_literals;

// Well past the few seconds start-up may spend looking at the buses, well
// short of the toolkit's own timeouts (25 s a call), which a start-up that
// waited on them would show.
constexpr auto HangGuard = 20s;

// Which bus is silent.
enum class Silence {
    SessionBus,            // the session bus's address leads to a socket that never answers
    AccessibilityAddress,  // so does the accessibility bus's, given in the environment
    Launcher,              // the session's accessibility launcher is stopped
    AccessibilityBus,      // the accessibility bus's daemon is stopped
};

const char* NameOf(Silence silence)
{
    switch (silence) {
    case Silence::SessionBus: return "SessionBus";
    case Silence::AccessibilityAddress: return "AccessibilityBusAddress";
    case Silence::Launcher: return "AccessibilityLauncher";
    case Silence::AccessibilityBus: return "AccessibilityBusDaemon";
    }
    return "?";
}

class SilentBuses : public ::testing::TestWithParam<Silence> {
protected:
    void TearDown() override
    {
        // Stopped processes go on, so that they can end with their session.
        if (m_stopped > 0)
            ::kill(m_stopped, SIGCONT);
    }

    DesktopSession m_desktop;
    TempDir m_busDir;
    std::unique_ptr<SilentBus> m_silent;
    std::unique_ptr<AccessibilityBus> m_bus;
    pid_t m_stopped = -1;
};

}  // namespace

// Guards start-up against a bus that never answers: the toolkit connects to
// the session bus and to the accessibility bus, and reads the screen reader's
// state from the launcher, on the GUI thread before the first window, with no
// timeout or one of 25 s a call. Whatever is silent, the window comes, a
// SIGTERM ends the program as File > Exit does, and the run's file is in the
// profile.
TEST_P(SilentBuses, TheWindowComesAndSigtermEndsTheProgramWithTheProfileWritten)
{
    ASSERT_EQ(m_desktop.Problem(), "");
    Environment& env = m_desktop.ProgramEnvironment();
    env.erase("DBUS_SESSION_BUS_ADDRESS");
    env.erase("AT_SPI_BUS_ADDRESS");
    switch (GetParam()) {
    case Silence::SessionBus:
    case Silence::AccessibilityAddress:
        m_silent = std::make_unique<SilentBus>(m_busDir.Path() + "/silent-bus");
        ASSERT_TRUE(m_silent->Listening());
        env[GetParam() == Silence::SessionBus ? "DBUS_SESSION_BUS_ADDRESS" : "AT_SPI_BUS_ADDRESS"] =
            m_silent->Address();
        break;
    case Silence::Launcher:
    case Silence::AccessibilityBus: {
        m_bus = std::make_unique<AccessibilityBus>(env, m_busDir.Path());
        ASSERT_EQ(m_bus->Problem(), "");
        for (const auto& [name, value] : m_bus->ClientEnvironment())
            env[name] = value;
        // The launcher may start its bus daemon a moment after it answers.
        pid_t stop = -1;
        for (const auto deadline = std::chrono::steady_clock::now() + Patience;
             stop <= 0 && std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(std::chrono::milliseconds(20)))
            stop = GetParam() == Silence::Launcher ? m_bus->LauncherPid() : m_bus->BusDaemonPid();
        ASSERT_GT(stop, 0);
        ASSERT_EQ(::kill(stop, SIGSTOP), 0);
        m_stopped = stop;
        break;
    }
    }
    const std::string document = m_desktop.PrivateFolder() + "/letter";
    std::ofstream(document) << "";

    ASSERT_TRUE(m_desktop.Start(m_desktop.PrivateFolder(), {document}, {}, HangGuard))
        << "no window within " << HangGuard.count() << " s\n" << m_desktop.ProgramOutput();
    if (m_silent) {
        EXPECT_GT(m_silent->Accepted(), 0) << "the program never tried the silent bus";
    }
    ExpectSigtermEndsItWithTheFileRemembered(m_desktop, document, HangGuard);
}

INSTANTIATE_TEST_SUITE_P(EachBus, SilentBuses,
                         ::testing::Values(Silence::SessionBus, Silence::AccessibilityAddress,
                                           Silence::Launcher, Silence::AccessibilityBus),
                         [](const ::testing::TestParamInfo<Silence>& info) {
                             return std::string(NameOf(info.param));
                         });
