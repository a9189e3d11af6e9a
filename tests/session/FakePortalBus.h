#pragma once

// A session bus of the test's own with a stand-in for the desktop's settings
// portal on it, which answers what the desktop's look is: its colour scheme
// (0 no preference, 1 dark, 2 light) and its title bars' button layout.
// Everything started here ends with the object.

#include <memory>
#include <string>

#include "ChildProcess.h"

class FakePortalBus {
public:
    // env: the session's environment; dir: a private folder for the bus's socket.
    FakePortalBus(const Environment& env, const std::string& dir, int colourScheme,
                  const std::string& buttonLayout);
    ~FakePortalBus();

    // Empty once the bus is up and the portal answers on it.
    const std::string& Problem() const { return m_problem; }
    // The address a program of the session finds the bus at.
    const std::string& Address() const { return m_address; }

private:
    std::string m_problem;
    std::string m_address;
    std::unique_ptr<ChildProcess> m_bus;
    std::unique_ptr<ChildProcess> m_portal;
};
