#pragma once

// What a Wayland compositor of the test's own has, whichever it is: started
// with the private home, its socket in that home's runtime folder, and gone
// with the object. A program started on it should go first.

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

class PrivateHome;

class CompositorServer {
public:
    bool Running() const { return m_problem.empty(); }
    // What went wrong when it did not come up.
    const std::string& Problem() const { return m_problem; }
    // What the compositor said so far.
    std::string Log() const;

    // An environment for a client of this compositor: this process's with the
    // private home, no X display, no toolkit platform forced.
    Environment ClientEnvironment() const { return m_env; }

protected:
    // The home gives the runtime folder and the settings folder of every
    // client; it must outlive the server.
    explicit CompositorServer(const PrivateHome& home);
    ~CompositorServer();

    // Starts the compositor and waits until it has made its socket, named
    // socket in the runtime folder: it accepts clients from then on.
    void Start(const std::string& name, const std::vector<std::string>& argv, const Environment& env,
               const std::string& socket);
    void Fail(const std::string& problem) { m_problem = problem; }

    Environment m_env;

private:
    std::unique_ptr<ChildProcess> m_compositor;
    std::string m_problem;
};
