#pragma once

// The real program on a virtual X server of the test's own, started as a
// launch says (optionally through a command that sets it up, such as
// prlimit), and driven from outside with xdotool as a user would; an
// unprivileged launch runs as `nobody` when the test is the superuser (the
// test lends it the files it needs). Gone, with anything it started, when
// the object goes.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "tests/support/ChildProcess.h"

class ProgramOnDisplay {
public:
    ProgramOnDisplay(const std::string& display, const Launch& launch,
                     const std::vector<std::string>& through = {});

    ChildProcess& Process() { return *m_process; }
    // A visible window of the program whose name matches the pattern
    // (extended regex); empty when none came in time or the program ended.
    std::string WaitForWindow(const std::string& namePattern, std::chrono::seconds timeout);
    // Gives window the keyboard (nothing else would, without a window
    // manager) and presses the keys, each like "ctrl+o".
    bool PressKeys(const std::string& window, const std::vector<std::string>& keys);

private:
    Environment m_display;
    std::unique_ptr<ChildProcess> m_process;
};

// Whether xdotool can be run against the display.
bool CanDrive(const std::string& display);
