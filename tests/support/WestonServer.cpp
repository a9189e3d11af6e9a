#include "WestonServer.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "PrivateHome.h"
#include "SessionFree.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* Socket = "tekrum-wayland";

}  // namespace

WestonServer::WestonServer(const PrivateHome& home, const std::string& xDisplay, const std::string& shell)
{
    m_env = WithoutUsersSession(CurrentEnvironment());
    for (const auto& [name, value] : home.Variables())
        m_env[name] = value;

    const std::string ini = home.Path() + "/weston.ini";
    if (!WriteWholeFile(ini, "[shell]\npanel-position=none\nbackground-color=0xff000000\n")) {
        m_problem = "cannot write weston.ini";
        return;
    }
    // --debug lets the screenshooter in; the pixman renderer draws what it
    // reads back.
    Environment compositorEnv = m_env;
    if (!xDisplay.empty())
        compositorEnv["DISPLAY"] = xDisplay;
    std::vector<std::string> argv{"weston",
                                  xDisplay.empty() ? "--backend=headless-backend.so" : "--backend=x11-backend.so",
                                  "--use-pixman", "--width=1024", "--height=480", "--idle-time=0",
                                  "--debug", "--socket=" + std::string(Socket), "--config=" + ini};
    if (!shell.empty())
        argv.push_back("--shell=" + shell);
    m_compositor = std::make_unique<ChildProcess>(argv, compositorEnv);
    if (!m_compositor->Started()) {
        m_problem = "weston did not start";
        return;
    }
    // The compositor makes its socket once it accepts clients. Long enough for
    // a sanitizer build on a slow, busy machine.
    const std::string socket = m_env.at("XDG_RUNTIME_DIR") + "/" + Socket;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!std::filesystem::exists(socket)) {
        if (!m_compositor->Running() || std::chrono::steady_clock::now() >= deadline) {
            m_problem = "weston did not start: " + m_compositor->Stderr();
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    m_env["WAYLAND_DISPLAY"] = Socket;
}

WestonServer::~WestonServer() = default;

std::string WestonServer::Log() const { return m_compositor ? m_compositor->Stderr() : std::string(); }

Environment WestonServer::ClientEnvironment() const { return m_env; }
