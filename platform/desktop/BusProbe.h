#pragma once

// A look at the session bus and the accessibility bus, bounded in time, made
// before the toolkit uses them: its accessibility bridge connects to them and
// asks them on the GUI thread with no timeout that helps (a bus that accepts
// and never answers holds the first window for ever, a silent accessibility
// launcher for 50 s). The look runs in a child process of its own that is
// killed at the deadline, so nothing of it outlives the wait, and it never
// starts a bus where there is none.

#include <sys/types.h>

#include <chrono>

// What answered before the deadline.
struct BusAnswers {
    bool accessibilityAddressGiven = false;     // AT_SPI_BUS_ADDRESS is set
    bool accessibilityAddressAnswered = false;  // ... and the bus there answered
    bool sessionBusAnswered = false;            // the session bus, where there is one
    bool launcherRegistered = false;            // someone owns org.a11y.Bus
    bool launcherStatusAnswered = false;        // its org.a11y.Status was read
    bool launcherAddressAnswered = false;       // it named the accessibility bus
    bool accessibilityBusAnswered = false;      // the bus it named answered
};

class BusProbe {
public:
    // Starts the look, which goes on while the caller does other work.
    BusProbe();
    ~BusProbe();
    BusProbe(const BusProbe&) = delete;
    BusProbe& operator=(const BusProbe&) = delete;

    // Waits until the look is done or `limit` after its start has passed.
    BusAnswers Wait(std::chrono::milliseconds limit);

private:
    void End();

    pid_t m_pid = -1;
    int m_fd = -1;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    BusAnswers m_answers;
};
