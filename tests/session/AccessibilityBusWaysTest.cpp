#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "AccessibilityBus.h"
#include "DesktopSession.h"
#include "ScreenReader.h"
#include "SigtermEnding.h"
#include "SilentBus.h"

// The toolkit finds the accessibility bus three ways: an address in the
// environment, the session's launcher, and the address the launcher leaves
// on the X display's root window (AT_SPI_BUS), which stays there when the
// launcher and its bus are gone. Start-up looks at each before the toolkit
// waits on it; a silent one is left out for the run, and a working one still
// carries a screen reader to the program.

namespace {

using namespace std::chrono_literals;

// Well past the few seconds start-up may spend looking at the buses, well
// short of the toolkit's own timeouts (25 s a call), which a start-up that
// waited on them would show.
constexpr auto HangGuard = 20s;

class AccessibilityBusWays : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_desktop.Problem(), "");
        Environment& env = m_desktop.ProgramEnvironment();
        env.erase("DBUS_SESSION_BUS_ADDRESS");
        env.erase("AT_SPI_BUS_ADDRESS");
        m_document = m_desktop.PrivateFolder() + "/letter";
        std::ofstream(m_document) << "";
    }
    void TearDown() override
    {
        // The program goes before its buses, the reader before its bus.
        m_reader.reset();
        if (m_started)
            m_desktop.Program().Stop();
        m_bus.reset();
    }

    void UseEnvironment(const Environment& from)
    {
        for (const auto& [name, value] : from)
            m_desktop.ProgramEnvironment()[name] = value;
    }
    // What the launcher's bus daemon does when it is stopped: the address
    // stays on the root window, and the socket there no longer answers.
    ::testing::AssertionResult NameSilentBusOnDisplay()
    {
        m_silent = std::make_unique<SilentBus>(m_busDir.Path() + "/silent-bus");
        if (!m_silent->Listening())
            return ::testing::AssertionFailure() << "no silent bus";
        if (!m_desktop.Tool({"xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS",
                             m_silent->Address()}))
            return ::testing::AssertionFailure() << "xprop could not set AT_SPI_BUS";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult StartProgram()
    {
        m_started = true;
        if (!m_desktop.Start(m_desktop.PrivateFolder(), {m_document}, {}, HangGuard))
            return ::testing::AssertionFailure() << "no window within " << HangGuard.count()
                                                 << " s\n" << m_desktop.ProgramOutput();
        return ::testing::AssertionSuccess();
    }
    // A SIGTERM ends the program as File > Exit does, the run's file in the profile.
    void ExpectSigtermEndsItWithTheProfileWritten()
    {
        ExpectSigtermEndsItWithTheFileRemembered(m_desktop, m_document, HangGuard);
    }
    // A screen reader on the bus at `address` finds the program's focused view.
    void ExpectReaderFindsTheProgram(const std::string& address)
    {
        m_reader = std::make_unique<ScreenReader>(address);
        EXPECT_TRUE(m_reader->FindFocused(m_desktop.Program().Pid(), Patience))
            << "the program is not on the accessibility bus\n" << m_desktop.ProgramOutput();
    }

    DesktopSession m_desktop;
    TempDir m_busDir;
    std::string m_document;
    std::unique_ptr<SilentBus> m_silent;
    std::unique_ptr<AccessibilityBus> m_bus;
    std::unique_ptr<ScreenReader> m_reader;
    bool m_started = false;
};

}  // namespace

// Guards start-up against the address a stopped launcher left on the display
// (an X server started with -noreset, a crashed session): with a working
// session bus and no launcher, the toolkit would connect there before the
// first window and wait for ever, SIGTERM doing nothing.
TEST_F(AccessibilityBusWays, ASilentBusNamedOnTheDisplayHoldsNoWindow)
{
    m_bus = std::make_unique<AccessibilityBus>(m_desktop.ProgramEnvironment(), m_busDir.Path(),
                                               AccessibilityBus::Launch::Later);
    ASSERT_EQ(m_bus->Problem(), "");
    UseEnvironment(m_bus->ClientEnvironment());
    ASSERT_TRUE(NameSilentBusOnDisplay());
    ASSERT_TRUE(StartProgram());
    EXPECT_GT(m_silent->Accepted(), 0) << "the program never tried the bus named on the display";
    ExpectSigtermEndsItWithTheProfileWritten();
}

// The same silent address beside a working launcher, which the toolkit would
// ask as well: the window comes all the same.
TEST_F(AccessibilityBusWays, ASilentBusNamedOnTheDisplayBesideAWorkingLauncherHoldsNoWindow)
{
    m_bus = std::make_unique<AccessibilityBus>(m_desktop.ProgramEnvironment(), m_busDir.Path());
    ASSERT_EQ(m_bus->Problem(), "");
    UseEnvironment(m_bus->ClientEnvironment());
    // Named after the launcher has put its own address there.
    ASSERT_TRUE(NameSilentBusOnDisplay());
    ASSERT_TRUE(StartProgram());
    EXPECT_GT(m_silent->Accepted(), 0) << "the program never tried the bus named on the display";
    ExpectSigtermEndsItWithTheProfileWritten();
}

// Given an accessibility bus that answers in the environment, and a session
// bus that does not: the toolkit still uses the session bus for more than
// accessibility, so the silent one must be kept from it although the bus
// given answers.
TEST_F(AccessibilityBusWays, ASilentSessionBusBesideAWorkingGivenAccessibilityBus)
{
    m_bus = std::make_unique<AccessibilityBus>(m_desktop.ProgramEnvironment(), m_busDir.Path());
    ASSERT_EQ(m_bus->Problem(), "");
    m_silent = std::make_unique<SilentBus>(m_busDir.Path() + "/silent-session-bus");
    ASSERT_TRUE(m_silent->Listening());
    m_desktop.ProgramEnvironment()["DBUS_SESSION_BUS_ADDRESS"] = m_silent->Address();
    m_desktop.ProgramEnvironment()["AT_SPI_BUS_ADDRESS"] = m_bus->Address();
    ASSERT_TRUE(StartProgram());
    EXPECT_GT(m_silent->Accepted(), 0) << "the program never tried the silent session bus";
    ExpectSigtermEndsItWithTheProfileWritten();
}

// A session whose launcher comes up after the program has started: the
// program, which found no launcher at start, goes on the accessibility bus
// once there is one. The toolkit reads the screen reader's state once, when
// the launcher appears, and the launcher comes up with it off; it is told
// accessibility is always on, as a session whose assistive tools do not say
// so is set up.
TEST_F(AccessibilityBusWays, ALauncherThatComesAfterStartUpIsFollowed)
{
    m_bus = std::make_unique<AccessibilityBus>(m_desktop.ProgramEnvironment(), m_busDir.Path(),
                                               AccessibilityBus::Launch::Later);
    ASSERT_EQ(m_bus->Problem(), "");
    UseEnvironment(m_bus->ClientEnvironment());
    m_desktop.ProgramEnvironment()["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(m_bus->StartLauncher()) << m_bus->Problem();
    ExpectReaderFindsTheProgram(m_bus->Address());
    ExpectSigtermEndsItWithTheProfileWritten();
}
