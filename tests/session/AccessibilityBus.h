#pragma once

// A desktop session's accessibility bus, as a screen reader finds it: a
// session bus of the test's own, the accessibility bus that the session's
// launcher starts beside it (its registry comes up on demand), and screen
// reading switched on, as a screen reader does when it starts. Everything
// started here ends with the object.

#include <memory>
#include <string>

#include "ChildProcess.h"

class AccessibilityBus {
public:
    // When the session's accessibility launcher starts: with the session
    // bus, or only when the test calls StartLauncher, as in a session whose
    // accessibility service comes up after a program has started.
    enum class Launch { WithTheSession, Later };

    // env: the session's environment (display, private folders); dir: a
    // private folder for the session bus's socket.
    AccessibilityBus(const Environment& env, const std::string& dir,
                     Launch launch = Launch::WithTheSession);
    ~AccessibilityBus();

    // Starts the launcher, waits until it names its accessibility bus and
    // switches screen reading on, as a screen reader does when it starts;
    // false, with Problem saying why, when any of it fails.
    bool StartLauncher();

    // Empty when the session bus is up, and the accessibility bus once the
    // launcher was started.
    const std::string& Problem() const { return m_problem; }
    // What a program of the session needs to find the buses.
    Environment ClientEnvironment() const { return m_env; }
    // The accessibility bus itself, for the test's own screen reader.
    const std::string& Address() const { return m_a11yAddress; }
    // The session's accessibility launcher (which owns org.a11y.Bus), and the
    // daemon of the accessibility bus it started; -1 when there is none.
    pid_t LauncherPid() const { return m_launcher ? m_launcher->Pid() : -1; }
    pid_t BusDaemonPid() const;

private:
    bool Ask(const std::vector<std::string>& call, std::string* reply) const;

    Environment m_env;
    std::string m_problem;
    std::string m_a11yAddress;
    std::unique_ptr<ChildProcess> m_sessionBus;
    std::unique_ptr<ChildProcess> m_launcher;
};
