#pragma once

// A session bus of the test's own without an accessibility launcher on it,
// until the test starts one, as a session whose accessibility service comes
// up after a program has started. The launcher started then switches screen
// reading on, as a screen reader does when it starts. Everything started here
// ends with the object.

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

class LateLauncher {
public:
    // env: the session's environment (display, private folders); dir: a
    // private folder for the session bus's socket.
    LateLauncher(const Environment& env, const std::string& dir);
    ~LateLauncher();

    // Empty when the session bus is up (and, once started, the launcher).
    const std::string& Problem() const { return m_problem; }
    // What a program of the session needs to find the session bus.
    Environment ClientEnvironment() const { return m_env; }

    // Starts the launcher and waits until it names its accessibility bus,
    // whose address it then returns; empty, with Problem() saying why, when
    // it does not.
    std::string StartLauncher();

private:
    bool Ask(const std::vector<std::string>& call, std::string* reply) const;

    Environment m_env;
    std::string m_problem;
    std::unique_ptr<ChildProcess> m_sessionBus;
    std::unique_ptr<ChildProcess> m_launcher;
};
