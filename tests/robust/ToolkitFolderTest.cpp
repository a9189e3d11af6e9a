#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Sandbox.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Prefix = "tmp/tekrumpalvo-toolkit-";

// A folder as an instance leaves it: the toolkit's file and the lock file.
void MakeLeftFolder(const Sandbox& box, const std::string& relative)
{
    fs::create_directories(box.Root() + "/" + relative);
    box.Write(relative + "/QtProject.conf", "[FileDialog]\nhistory=/somewhere\n");
    box.Write(relative + "/owner.lock", "");
}

bool Exists(const Sandbox& box, const std::string& relative)
{
    struct stat info {};
    return ::lstat((box.Root() + "/" + relative).c_str(), &info) == 0;
}

}  // namespace

// Guards against the toolkit's folders of killed or crashed runs piling up in
// the temporary folder, and against their clean-up reaching anything else: at
// start-up a folder of this user's whose lock nobody holds goes; one whose
// lock a running instance holds, one of another user's, a link to a folder
// (and that folder), a folder without a lock file and a plain file under the
// same prefix all stay as they were.
TEST(ToolkitFolder, FoldersOfEndedRunsGoAndNothingElse)
{
    const Sandbox box;
    MakeLeftFolder(box, std::string(Prefix) + "killed");
    fs::create_directories(box.Root() + "/" + Prefix + "killed/deeper");
    box.Write(std::string(Prefix) + "killed/deeper/file", "x");
    MakeLeftFolder(box, std::string(Prefix) + "running");
    MakeLeftFolder(box, std::string(Prefix) + "others");
    MakeLeftFolder(box, "tmp/elsewhere");
    ASSERT_EQ(::symlink((box.Root() + "/tmp/elsewhere").c_str(),
                        (box.Root() + "/" + Prefix + "link").c_str()),
              0);
    fs::create_directories(box.Root() + "/" + Prefix + "unlocked");
    box.Write(std::string(Prefix) + "unlocked/QtProject.conf", "");
    box.Write(std::string(Prefix) + "file", "a file\n");
    // The running instance: its lock held for the whole run.
    const int held = ::open((box.Root() + "/" + Prefix + "running/owner.lock").c_str(),
                            O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        for (const char* part : {"", "/QtProject.conf", "/owner.lock"})
            ASSERT_EQ(::lchown((box.Root() + "/" + Prefix + "others" + part).c_str(), 65534, 65534), 0);
    }

    Launch launch = box.LaunchWith({"-p", box.Document()});
    launch.environment["TMPDIR"] = box.Root() + "/tmp";
    launch.deadline = std::chrono::seconds(20);
    EXPECT_TRUE(EndedWithExitCodeZero(box.Run(launch)));
    ::close(held);

    EXPECT_FALSE(Exists(box, std::string(Prefix) + "killed"));
    for (const char* kept : {"running/QtProject.conf", "running/owner.lock", "link",
                             "unlocked/QtProject.conf", "file"})
        EXPECT_TRUE(Exists(box, std::string(Prefix) + kept)) << kept;
    if (asRoot) {
        EXPECT_TRUE(Exists(box, std::string(Prefix) + "others/owner.lock"));
    }
    EXPECT_EQ(box.Read("tmp/elsewhere/QtProject.conf"), "[FileDialog]\nhistory=/somewhere\n");
    EXPECT_TRUE(Exists(box, "tmp/elsewhere/owner.lock"));
}
