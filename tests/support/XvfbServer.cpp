#include "XvfbServer.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

XvfbServer::XvfbServer(const std::string& screen)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        m_problem = "no pipe for the display number";
        return;
    }
    const std::string writeFd = std::to_string(fds[1]);
    m_server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", writeFd, "-screen", "0", screen,
                                 "-nolisten", "tcp", "-noreset"},
        CurrentEnvironment(), fds[1]);
    ::close(fds[1]);

    // The server writes its display number once it accepts clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            if (!m_server->Running())
                break;
            continue;
        }
        char c = 0;
        if (::read(fds[0], &c, 1) != 1)
            break;
        if (c == '\n')
            break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        m_problem = "Xvfb did not start: " + m_server->Stderr();
        m_server.reset();
        return;
    }
    m_display = ":" + number;
}

XvfbServer::~XvfbServer() = default;

Environment XvfbServer::ClientEnvironment(const std::string& privateDir) const
{
    Environment env = CurrentEnvironment();
    env.erase("QT_QPA_PLATFORM");
    env.erase("WAYLAND_DISPLAY");
    env.erase("XAUTHORITY");
    env["DISPLAY"] = m_display;
    const std::string config = privateDir + "/config";
    const std::string runtime = privateDir + "/runtime";
    ::mkdir(config.c_str(), 0700);
    ::mkdir(runtime.c_str(), 0700);
    env["XDG_CONFIG_HOME"] = config;
    env["XDG_RUNTIME_DIR"] = runtime;
    return env;
}
