#pragma once

// A virtual X server of the test's own, on a display number that the server
// picks itself (so parallel tests and other servers on the machine never
// clash); it goes with the object. The one place that starts Xvfb: the
// scripts start it through the with_xvfb tool built from this.

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

class PrivateHome;

class XvfbServer {
public:
    // screen: width x height x depth of its one screen; serverOptions go on
    // the server's command line, such as "-extension" "MIT-SHM" to run it
    // without an extension.
    explicit XvfbServer(const std::string& screen = "1024x768x24",
                        const std::vector<std::string>& serverOptions = {});
    ~XvfbServer();

    bool Running() const { return !m_display.empty(); }
    // ":N", or empty when the server did not come up.
    const std::string& Display() const { return m_display; }
    // What went wrong when it did not.
    const std::string& Problem() const { return m_problem; }
    pid_t Pid() const { return m_server ? m_server->Pid() : -1; }

    // An environment for a client of this server: this process's, with no
    // toolkit platform forced and no Wayland; with the private home, when given.
    Environment ClientEnvironment() const;
    Environment ClientEnvironment(const PrivateHome& home) const;

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
    std::string m_problem;
};
