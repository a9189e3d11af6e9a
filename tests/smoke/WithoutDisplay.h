#pragma once

// The environment of a start where nothing could show a window: this
// process's, with no toolkit platform, no Wayland, no X display, no session
// type, and a home of the test's own.

#include "ChildProcess.h"
#include "PrivateHome.h"

inline Environment WithoutDisplay(const PrivateHome& home)
{
    Environment env = CurrentEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_TYPE"})
        env.erase(name);
    for (const auto& [name, value] : home.Variables())
        env[name] = value;
    return env;
}
