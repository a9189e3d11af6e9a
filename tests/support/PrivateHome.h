#pragma once

// A home of its own for a program started for a test or a measurement, or for
// the test process itself: HOME and the XDG settings, cache, data and runtime
// folders, all private, gone with the object. Nothing run with it touches the
// user's settings.

#include <string>

#include "ChildProcess.h"

class PrivateHome {
public:
    PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const std::string& Path() const { return m_dir.Path(); }
    // HOME and the XDG folders, for a program's environment.
    Environment Variables() const;
    // Where the program's profile lies in this home.
    std::string ProfilePath() const;
    // This process takes the settings and runtime folders from now on. HOME
    // and the caches stay the account's: the fonts' caches are not built anew
    // for every test program.
    void UseInThisProcess() const;

private:
    TempDir m_dir;
};
