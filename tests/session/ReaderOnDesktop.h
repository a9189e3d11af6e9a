#pragma once

// The program on a desktop session of the test's own, read by the test's own
// screen reader: an accessibility bus of its own whose settings the program is
// given, and the reader listening on it before the program starts, as a screen
// reader of the session would be.

#include <memory>
#include <string>

#include "AccessibilityBus.h"
#include "ChildProcess.h"
#include "DesktopSession.h"
#include "ScreenReader.h"

class ReaderOnDesktop {
public:
    explicit ReaderOnDesktop(DesktopSession& desktop) : m_desktop(desktop) {}
    ~ReaderOnDesktop() { Stop(); }
    ReaderOnDesktop(const ReaderOnDesktop&) = delete;
    ReaderOnDesktop& operator=(const ReaderOnDesktop&) = delete;

    // Brings up the bus and the reader and starts the program; empty when all
    // of it came up, what did not otherwise.
    std::string Start();
    // The program goes before its bus, the reader before its bus.
    void Stop();

    ScreenReader& Reader() { return *m_reader; }

private:
    DesktopSession& m_desktop;
    TempDir m_busDir;
    std::unique_ptr<AccessibilityBus> m_bus;
    std::unique_ptr<ScreenReader> m_reader;
    bool m_started = false;
};
