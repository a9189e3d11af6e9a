#include "XvfbServer.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "PrivateHome.h"
#include "SessionFree.h"

XvfbServer::XvfbServer(const std::string& screen, const std::vector<std::string>& serverOptions)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        m_problem = "no pipe for the display number";
        return;
    }
    const std::string writeFd = std::to_string(fds[1]);
    ChildOptions options;
    options.extraFd = fds[1];
    // -noreset: the server would reset each time its last client leaves, and
    // drop a program that connects meanwhile; a test's tools come and go while
    // a slow program (a sanitizer build) is still starting.
    std::vector<std::string> command{"Xvfb", "-displayfd", writeFd, "-screen", "0", screen,
                                     "-nolisten", "tcp", "-noreset"};
    command.insert(command.end(), serverOptions.begin(), serverOptions.end());
    m_server = std::make_unique<ChildProcess>(command, CurrentEnvironment(), options);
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

Environment XvfbServer::ClientEnvironment() const
{
    Environment env = CurrentEnvironment();
    env.erase("QT_QPA_PLATFORM");
    env.erase("WAYLAND_DISPLAY");
    env.erase("XAUTHORITY");
    env["DISPLAY"] = m_display;
    return env;
}

Environment XvfbServer::ClientEnvironment(const PrivateHome& home) const
{
    Environment env = WithoutUsersSession(ClientEnvironment());
    env["DISPLAY"] = m_display;
    for (const auto& [name, value] : home.Variables())
        env[name] = value;
    return env;
}
