#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "Sandbox.h"

namespace {

struct HomeCase {
    const char* what;
    const char* home;        // nullptr: not set
    const char* configHome;  // nullptr: not set
    const char* profileIn;   // the folder the profile goes to; nullptr: none
    bool unprivileged = false;
};

std::string Join(const std::vector<std::string>& paths)
{
    std::string joined;
    for (const std::string& path : paths)
        joined += "\n  " + path;
    return joined;
}

}  // namespace

// Wherever HOME and XDG_CONFIG_HOME point (unset, empty, relative, missing, a
// file), a run that opens a document and ends leaves its profile with the
// document in the user's settings folder or, where there is none to be had,
// nowhere, and changes nothing else: no file of the user's, nothing in the
// folder it started in. Guards against a profile written into the starting
// folder (a relative XDG_CONFIG_HOME) and against a hang or a crash on a
// settings folder that cannot be.
TEST(ProfileFolder, EveryHomeGetsTheProfileWhereItBelongsOrNowhere)
{
    const HomeCase cases[] = {
        {"XDG_CONFIG_HOME set", "~/home", "~/config", "config"},
        {"XDG_CONFIG_HOME unset", "~/home", nullptr, "home/.config"},
        {"XDG_CONFIG_HOME empty", "~/home", "", "home/.config"},
        {"XDG_CONFIG_HOME relative", "~/home", "config", "home/.config"},
        {"XDG_CONFIG_HOME missing", "~/home", "~/missing/config", "missing/config"},
        {"XDG_CONFIG_HOME a file", "~/home", "~/plain", nullptr},
        {"HOME missing", "~/missing", nullptr, "missing/.config"},
        {"HOME a file", "~/plain", nullptr, nullptr},
        // Then the account's own home is the user's folder; as `nobody` that
        // is no folder of this box, which must stay as it is.
        {"HOME and XDG_CONFIG_HOME unset", nullptr, nullptr, nullptr, true},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Run as themselves, the account's home is the tester's own.
        if (c.unprivileged && ::geteuid() != 0)
            continue;
        const Sandbox box;
        const FolderSnapshot before = box.Snapshot();
        const Ending ending = box.PrintRun(c.home, c.configHome, c.unprivileged);
        EXPECT_TRUE(EndedWithExitCodeZero(ending));
        std::vector<std::string> allowed = box.ProfileAndItsFolders(c.profileIn ? c.profileIn : "");
        if (c.profileIn) {
            const std::string profile = std::string(c.profileIn) + "/" + Sandbox::Profile;
            EXPECT_NE(box.Read(profile).find("File1=" + box.Document() + "\n"), std::string::npos)
                << profile << " holds: " << box.Read(profile);
        } else {
            allowed = {"runtime", "runtime/"};
        }
        EXPECT_EQ(Join(before.ChangesIn(box.Snapshot(), allowed)), "");
    }
}
