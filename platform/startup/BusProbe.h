#pragma once

// A look at the session bus and the accessibility bus, bounded in time, made
// before the toolkit uses them: its accessibility bridge connects to them and
// asks them on the GUI thread with no timeout that helps (a bus that accepts
// and never answers holds the first window for ever, a silent accessibility
// launcher for 50 s). The looks run in child processes of their own that are
// killed at the deadline, so nothing of them outlives the wait, and they
// never start a bus where there is none.

#include <sys/types.h>

#include <chrono>
#include <string>

// What answered before the deadline.
struct BusAnswers {
    bool accessibilityAddressGiven = false;     // AT_SPI_BUS_ADDRESS is set
    bool accessibilityAddressAnswered = false;  // ... and the bus there answered
    bool sessionBusAnswered = false;            // the session bus, where there is one
    bool launcherRegistered = false;            // someone owns org.a11y.Bus
    bool launcherStatusAnswered = false;        // its org.a11y.Status was read
    bool launcherAddressAnswered = false;       // it named the accessibility bus
    bool accessibilityBusAnswered = false;      // the bus it named answered
    std::string launcherAddress;                // the address it named
    // The accessibility bus named on the X display's root window (AT_SPI_BUS),
    // where the toolkit's X11 platform also looks, and a launcher stopped
    // without clearing it leaves a dead address.
    bool displayAddressGiven = false;
    bool displayAddressAnswered = false;
};

class BusProbe {
public:
    // Starts the look, which goes on while the caller does other work;
    // lookAtDisplay: the toolkit may use the X display, so its root window's
    // accessibility bus is looked at too.
    explicit BusProbe(bool lookAtDisplay);
    ~BusProbe();
    BusProbe(const BusProbe&) = delete;
    BusProbe& operator=(const BusProbe&) = delete;

    // Waits until the look is done or `limit` after its start has passed.
    BusAnswers Wait(std::chrono::milliseconds limit);

private:
    void End();

    pid_t m_pid = -1;
    pid_t m_displayPid = -1;  // the look at the display's own, made beside the other
    int m_fd = -1;
    std::string m_received;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    BusAnswers m_answers;
};
