#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Sandbox.h"

namespace {

const std::string Company = "config/Local AppWizard-Generated Applications";
const std::string ProfileFile = std::string("config/") + Sandbox::Profile;

// A profile as an earlier version of the program left it.
const std::string OldProfile =
    "[Other]\nkeep=this\n\n"
    "[Recent%20File%20List]\nFile1=/old/one\nFile2=/old/two\n\n"
    "[Settings]\nPreviewPages=3\n";

struct Fault {
    const char* call;    // write, fsync or rename
    const char* action;  // ENOSPC, EIO or kill
};

// What the company folder holds besides the profile and the other
// program's file that the box puts there.
std::vector<std::string> StrayFiles(const Sandbox& box)
{
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(box.Root() + "/" + Company)) {
        const std::string name = entry.path().filename().string();
        if (name != "TekRumPalvo.conf" && name != "Other.conf")
            stray.push_back(name);
    }
    return stray;
}

}  // namespace

// The exit write of a run that opened a document, with each write, sync and
// rename of a file in the settings folder in turn failing with a full disk or
// an I/O error, or the program killed just before it: afterwards the profile
// is the old one or the new one byte for byte, never a mix, an empty file or
// nothing; a failed write says so on stderr; and the next run leaves no file
// of a half-done write behind. Guards against an exit that writes the profile
// in several steps, writes it in place, or loses the user's other values on a
// full disk.
TEST(ProfileFault, EveryFailedOrKilledStepLeavesTheOldProfileOrTheNewOne)
{
    const Fault faults[] = {
        {"write", "ENOSPC"}, {"write", "EIO"},  {"write", "kill"},
        {"fsync", "EIO"},    {"fsync", "kill"}, {"rename", "EIO"},
        {"rename", "ENOSPC"}, {"rename", "kill"},
    };
    int runs = 0;
    int damaged = 0;
    int unreported = 0;
    int leftovers = 0;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(std::string(fault.call) + " " + fault.action);
        const int damagedBefore = damaged;
        const int runsBefore = runs;
        const Sandbox box;
        box.Write(ProfileFile, OldProfile);
        ASSERT_TRUE(EndedWithExitCodeZero(box.PrintRun("~/home", "~/config")));
        const std::string newProfile = box.Read(ProfileFile);
        ASSERT_NE(newProfile.find("File1=" + box.Document() + "\n"), std::string::npos) << newProfile;

        const std::string mark = box.Root() + "/fault-made";
        for (int nth = 1; nth <= 60; ++nth) {
            box.Write(ProfileFile, OldProfile);
            std::remove(mark.c_str());
            Launch launch = box.LaunchWith({"-p", box.Document()});
            launch.environment["LD_PRELOAD"] = TEKRUM_FAULT_SHIM;
            launch.environment["TEKRUM_FAULT_FOLDER"] = box.Root() + "/config";
            launch.environment["TEKRUM_FAULT_CALL"] = fault.call;
            launch.environment["TEKRUM_FAULT_NTH"] = std::to_string(nth);
            launch.environment["TEKRUM_FAULT_ACTION"] = fault.action;
            launch.environment["TEKRUM_FAULT_MARK"] = mark;
            launch.deadline = std::chrono::seconds(20);
            const Ending ending = box.Run(launch);
            if (::access(mark.c_str(), F_OK) != 0) {
                // The exit made fewer such calls: every one has been tried.
                EXPECT_GT(nth, 1) << "the exit made no " << fault.call << " at all";
                EXPECT_TRUE(EndedWithExitCodeZero(ending));
                break;
            }
            ++runs;
            SCOPED_TRACE("call " + std::to_string(nth));
            const std::string after = box.Read(ProfileFile);
            if (after != OldProfile && after != newProfile) {
                ++damaged;
                ADD_FAILURE() << "the profile is neither the old nor the new one:\n" << after;
            }
            if (std::string(fault.action) == "kill") {
                EXPECT_EQ(ending.signal, SIGKILL);
                continue;
            }
            EXPECT_TRUE(EndedWithExitCodeZero(ending));
            if (after == OldProfile && ending.output.find("was not saved") == std::string::npos) {
                ++unreported;
                ADD_FAILURE() << "the failed write was not reported; it said: " << ending.output;
            }
        }
        // A run after the faults finds nothing of them left behind.
        box.Write(ProfileFile, OldProfile);
        EXPECT_TRUE(EndedWithExitCodeZero(box.PrintRun("~/home", "~/config")));
        EXPECT_EQ(box.Read(ProfileFile), newProfile);
        const std::vector<std::string> stray = StrayFiles(box);
        leftovers += static_cast<int>(stray.size());
        EXPECT_TRUE(stray.empty()) << stray.front();
        std::printf("%s %s: %d faulted exits, %d profiles neither old nor new\n", fault.call,
                    fault.action, runs - runsBefore, damaged - damagedBefore);
    }
    std::printf("faulted exits: %d; profiles neither old nor new: %d; failures not reported: %d; "
                "files left behind after the next run: %d\n",
                runs, damaged, unreported, leftovers);
}

// Guards against what a killed write leaves beside a profile the user linked
// to a file elsewhere (~/dotfiles/tekrum.conf) staying there for good: two
// writes killed in their sync each leave a new file beside the target; the
// next run that ends normally removes both, keeps the link a link with the
// document in its target, and leaves alone what merely looks like such a
// file there: a link of that name (nor what it points to), a name of
// another length, another file.
TEST(ProfileFault, KilledWritesThroughALinkLeaveNothingBesideItsTarget)
{
    const Sandbox box;
    const std::string dotfiles = box.Root() + "/home/dotfiles";
    std::filesystem::create_directories(dotfiles);
    box.Write("home/dotfiles/tekrum.conf", OldProfile);
    box.Write("home/dotfiles/.tekrum.conf.save-short", "looks like one, is not\n");
    box.Write("home/dotfiles/vimrc", "set nocompatible\n");
    std::filesystem::create_symlink(box.Root() + "/docs/beside.txt",
                                    dotfiles + "/.tekrum.conf.save-LnK123");
    std::filesystem::create_symlink(dotfiles + "/tekrum.conf", box.Root() + "/" + ProfileFile);

    const std::string mark = box.Root() + "/fault-made";
    for (int killed = 0; killed < 2; ++killed) {
        std::remove(mark.c_str());
        Launch launch = box.LaunchWith({"-p", box.Document()});
        launch.environment["LD_PRELOAD"] = TEKRUM_FAULT_SHIM;
        launch.environment["TEKRUM_FAULT_FOLDER"] = dotfiles;
        launch.environment["TEKRUM_FAULT_CALL"] = "fsync";
        launch.environment["TEKRUM_FAULT_NTH"] = "1";
        launch.environment["TEKRUM_FAULT_ACTION"] = "kill";
        launch.environment["TEKRUM_FAULT_MARK"] = mark;
        const Ending ending = box.Run(launch);
        ASSERT_EQ(::access(mark.c_str(), F_OK), 0) << "no sync beside the target: " << ending.output;
        EXPECT_EQ(ending.signal, SIGKILL);
        EXPECT_EQ(box.Read("home/dotfiles/tekrum.conf"), OldProfile);
    }
    EXPECT_TRUE(EndedWithExitCodeZero(box.PrintRun("~/home", "~/config")));

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dotfiles))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".tekrum.conf.save-LnK123", ".tekrum.conf.save-short",
                                              "tekrum.conf", "vimrc"}));
    EXPECT_TRUE(std::filesystem::is_symlink(box.Root() + "/" + ProfileFile));
    EXPECT_NE(box.Read("home/dotfiles/tekrum.conf").find("File1=" + box.Document() + "\n"),
              std::string::npos);
    EXPECT_EQ(box.Read("docs/beside.txt"), "next to the document\n");
    EXPECT_EQ(box.Read("home/dotfiles/vimrc"), "set nocompatible\n");
}

// Guards against a profile that is never written where the file system
// refuses to set a file's mode (as vfat does, each file having the mode the
// mount gives): the profile is stored all the same, with the mode it can
// have, and the exit says so once, only when that mode lets more people in
// than the profile's own did.
TEST(ProfileFault, AFileSystemThatRefusesModesStillGetsTheProfile)
{
    struct Case {
        const char* what;
        const char* fixedMode;   // what the file system gives every file
        unsigned profileMode;    // the profile's before the run; 0: none yet
        bool told;
    };
    const Case cases[] = {
        {"the same mode as the profile's", "0600", 0600, false},
        {"a narrower mode", "0600", 0644, false},
        {"a wider mode", "0755", 0600, true},
        {"no profile before, a wider mode", "0777", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sandbox box;
        if (c.profileMode != 0)
            box.Write(ProfileFile, OldProfile, c.profileMode);
        Launch launch = box.LaunchWith({"-p", box.Document()});
        launch.environment["LD_PRELOAD"] = TEKRUM_FAULT_SHIM;
        launch.environment["TEKRUM_FAULT_FOLDER"] = box.Root() + "/config";
        launch.environment["TEKRUM_FIXED_MODE"] = c.fixedMode;
        const Ending ending = box.Run(launch);
        EXPECT_TRUE(EndedWithExitCodeZero(ending));
        EXPECT_EQ(ending.output.find("was not saved"), std::string::npos) << ending.output;
        EXPECT_NE(box.Read(ProfileFile).find("File1=" + box.Document() + "\n"), std::string::npos)
            << box.Read(ProfileFile);
        if (c.profileMode != 0) {
            EXPECT_NE(box.Read(ProfileFile).find("keep=this\n"), std::string::npos);
        }
        std::size_t lines = 0;
        for (std::size_t at = ending.output.find("permissions"); at != std::string::npos;
             at = ending.output.find("permissions", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.told ? 1u : 0u) << ending.output;
    }
}
