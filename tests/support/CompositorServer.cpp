/*
 * Starts a compositor as a child process and holds the environment its clients need. Start polls
 * for the socket file and, once it is there, adds its name to that environment, so clients should
 * take theirs only after Start has succeeded.
 */
#include "CompositorServer.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "PrivateHome.h"
#include "SessionFree.h"

using namespace std::chrono_literals;

CompositorServer::CompositorServer(const PrivateHome& home)
{
    m_env = WithoutUsersSession(CurrentEnvironment());
    // Applied last, so the home's values win over inherited ones.
    for (const auto& [name, value] : home.Variables())
        m_env[name] = value;
}

CompositorServer::~CompositorServer() = default;

std::string CompositorServer::Log() const { return m_compositor ? m_compositor->Stderr() : std::string(); }

void CompositorServer::Start(const std::string& name, const std::vector<std::string>& argv, const Environment& env,
                             const std::string& socket)
{
    m_compositor = std::make_unique<ChildProcess>(argv, env);
    if (!m_compositor->Started()) {
        m_problem = name + " did not start";
        return;
    }
    // Long enough for a sanitizer build on a slow, busy machine.
    const std::string path = m_env.at("XDG_RUNTIME_DIR") + "/" + socket;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!std::filesystem::exists(path)) {
        // Checking the process too ends the wait at once when the compositor dies early. The
        // problem text set here turns Running() false.
        if (!m_compositor->Running() || std::chrono::steady_clock::now() >= deadline) {
            m_problem = name + " did not start: " + m_compositor->Stderr();
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    m_env["WAYLAND_DISPLAY"] = socket;
}
