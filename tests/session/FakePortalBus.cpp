/*
 * Starts a private dbus-daemon and then a Python portal process on it, each waited for before the
 * constructor goes on. A failure doesn't throw: it is left in m_problem, which a caller must check
 * first, because the address is set even when the bus never came up.
 */
#include "FakePortalBus.h"

#include <filesystem>
#include <thread>

#include "DesktopSession.h"

FakePortalBus::FakePortalBus(const Environment& env, const std::string& dir, int colourScheme,
                             const std::string& buttonLayout)
{
    const std::string socket = dir + "/portal-bus";
    m_address = "unix:path=" + socket;
    m_bus = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                 "--address=" + m_address},
        env);
    // The wait also ends when the daemon exits, so a failed start is reported at once; the last
    // Running() tells that case from success.
    if (!m_bus->Started() || !WaitPatiently([&] { return std::filesystem::exists(socket) || !m_bus->Running(); }) ||
        !m_bus->Running()) {
        m_problem = "the session bus did not start: " + m_bus->Stderr();
        return;
    }
    Environment portalEnv = env;
    // Set only in the portal's copy of the environment, so it joins this bus and not the desktop's
    // own.
    portalEnv["DBUS_SESSION_BUS_ADDRESS"] = m_address;
    m_portal = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", TEKRUM_FAKE_PORTAL, std::to_string(colourScheme),
                                 buttonLayout},
        portalEnv);
    if (!m_portal->Started() ||
        !WaitPatiently([&] { return m_portal->Stdout().find("ready") != std::string::npos || !m_portal->Running(); }) ||
        !m_portal->Running())
        m_problem = "the portal did not start: " + (m_portal ? m_portal->Stderr() : std::string());
}

// The portal goes first, the bus it is on after.
FakePortalBus::~FakePortalBus()
{
    m_portal.reset();
    m_bus.reset();
}
