#pragma once

// A folder that stands for a user's files in a real run: a home with its own
// settings, a settings folder with another program's profile beside the
// program's company folder, a document folder, a folder to start in, a plain
// file, and a runtime folder. Every file in it is a sentinel: a run may change
// nothing but the program's own profile.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "FolderSnapshot.h"
#include "RealProgram.h"

class Sandbox {
public:
    static constexpr const char* Profile =
        "Local AppWizard-Generated Applications/TekRumPalvo.conf";

    Sandbox();

    const std::string& Root() const { return m_root; }
    // A path in the box: "~/x" is x in the box, anything else stays as it is.
    std::string Resolve(const std::string& path) const;
    std::string Document() const { return m_root + "/docs/doc"; }

    void Write(const std::string& relative, const std::string& content, unsigned mode = 0644) const;
    std::string Read(const std::string& relative) const;

    // The program with these arguments, to start in work/ with the bare
    // environment. home and configHome as for Resolve; nullptr: not set.
    Launch LaunchWith(const std::vector<std::string>& arguments, const char* home = "~/home",
                      const char* configHome = "~/config") const;
    // Runs it; unprivileged, the box is lent to that user for the run.
    Ending Run(const Launch& launch, const std::function<void()>& meanwhile = {}) const;
    // The program with `-p` and the document: it opens the file unseen, puts
    // it in the recent-file list and ends, writing its profile on the way out.
    Ending PrintRun(const char* home, const char* configHome, bool unprivileged = false) const;

    FolderSnapshot Snapshot() const { return FolderSnapshot(m_root); }
    // What a run may change: the profile in `folder` (relative to the box)
    // and the folders it needs, and the runtime folder.
    std::vector<std::string> ProfileAndItsFolders(const std::string& folder) const;

private:
    QTemporaryDir m_dir;
    std::string m_root;
};

// Checks that a run ended by itself, normally and with exit code 0.
::testing::AssertionResult EndedWithExitCodeZero(const Ending& ending);
