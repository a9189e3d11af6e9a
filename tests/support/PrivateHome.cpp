/*
 * Lays out a home under one temporary folder and points child programs, or this process, at it.
 */
#include "PrivateHome.h"

#include <sys/stat.h>

#include <cstdlib>

PrivateHome::PrivateHome()
{
    // Mode 0700, as the XDG rules want the runtime folder open to its owner alone.
    for (const char* folder : {"/config", "/cache", "/data", "/runtime"})
        ::mkdir((Path() + folder).c_str(), 0700);
}

Environment PrivateHome::Variables() const
{
    return {
        {"HOME", Path()},
        {"XDG_CONFIG_HOME", Path() + "/config"},
        {"XDG_CACHE_HOME", Path() + "/cache"},
        {"XDG_DATA_HOME", Path() + "/data"},
        {"XDG_RUNTIME_DIR", Path() + "/runtime"},
    };
}

std::string PrivateHome::ProfilePath() const
{
    return Path() + "/config/Local AppWizard-Generated Applications/TekRumPalvo.conf";
}

// The last argument 1 replaces values already set, so call this before anything reads these
// folders.
void PrivateHome::UseInThisProcess() const
{
    ::setenv("XDG_CONFIG_HOME", (Path() + "/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (Path() + "/runtime").c_str(), 1);
}
