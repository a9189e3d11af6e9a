#pragma once

// A virtual X server of the test's own, on a display number that the server
// picks itself (so parallel tests and other servers on the machine never
// clash); it goes with the object.

#include <memory>
#include <string>

#include "ChildProcess.h"

class XvfbServer {
public:
    // screen: WIDTHxHEIGHTxDEPTH of its one screen.
    explicit XvfbServer(const std::string& screen = "1024x768x24");
    ~XvfbServer();

    bool Running() const { return !m_display.empty(); }
    // ":N", or empty when the server did not come up.
    const std::string& Display() const { return m_display; }
    // What went wrong when it did not.
    const std::string& Problem() const { return m_problem; }

    // An environment for a client of this server: no toolkit platform forced,
    // no Wayland, private settings and runtime folders.
    Environment ClientEnvironment(const std::string& privateDir) const;

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
    std::string m_problem;
};
