#pragma once

// GNOME's compositor, mutter, as a Wayland compositor of the test's own: nested
// in a window on a virtual X server of the test's own (its one output 1024 x
// 480 at the X screen's origin, its input taken from that server), on a
// session bus of its own, with no system bus and no X server for its clients.
// Its socket lies in the runtime folder of a private home. It goes with the
// object; a program started on it should go first.

#include <memory>
#include <string>

#include "ChildProcess.h"

class PrivateHome;

class MutterServer {
public:
    // The home must outlive the server.
    MutterServer(const PrivateHome& home, const std::string& xDisplay);
    ~MutterServer();

    bool Running() const { return m_problem.empty(); }
    const std::string& Problem() const { return m_problem; }
    std::string Log() const;

    // This process's environment with the private home, the compositor's
    // socket, no X display, no toolkit platform forced.
    Environment ClientEnvironment() const;

private:
    Environment m_env;
    std::unique_ptr<ChildProcess> m_compositor;
    std::string m_problem;
};
