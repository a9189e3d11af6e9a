#include "MutterServer.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "PrivateHome.h"
#include "SessionFree.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* Socket = "tekrum-mutter";

}  // namespace

MutterServer::MutterServer(const PrivateHome& home, const std::string& xDisplay)
{
    m_env = WithoutUsersSession(CurrentEnvironment());
    for (const auto& [name, value] : home.Variables())
        m_env[name] = value;
    // The machine's system bus is no business of the test's compositor.
    m_env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + home.Path() + "/no-system-bus";

    Environment compositorEnv = m_env;
    compositorEnv["DISPLAY"] = xDisplay;
    compositorEnv["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = "1024x480";
    m_compositor = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-run-session", "--", "mutter", "--nested", "--wayland", "--no-x11",
                                 "--wayland-display=" + std::string(Socket)},
        compositorEnv);
    if (!m_compositor->Started()) {
        m_problem = "mutter did not start";
        return;
    }
    // Long enough for a sanitizer build on a slow, busy machine.
    const std::string socket = m_env.at("XDG_RUNTIME_DIR") + "/" + Socket;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!std::filesystem::exists(socket)) {
        if (!m_compositor->Running() || std::chrono::steady_clock::now() >= deadline) {
            m_problem = "mutter did not start: " + m_compositor->Stderr();
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    m_env["WAYLAND_DISPLAY"] = Socket;
}

MutterServer::~MutterServer() = default;

std::string MutterServer::Log() const { return m_compositor ? m_compositor->Stderr() : std::string(); }

Environment MutterServer::ClientEnvironment() const { return m_env; }
