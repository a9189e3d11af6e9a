#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Sandbox.h"
#include "tests/support/Unprivileged.h"

namespace {

const std::string Company = "config/Local AppWizard-Generated Applications";
const std::string ProfileFile = std::string("config/") + Sandbox::Profile;
const std::string LockName = ProfileFile + ".lock";

struct Beside {
    const char* what;
    std::string name;  // relative to the box
    std::function<void(const Sandbox&, const std::string& path)> make;
    bool someoneElses = false;  // the run is another user's than the thing's
};

}  // namespace

// Whatever stands beside the profile under the names a lock or a new file of
// a settings writer would take (a folder, a dangling or looping link, a FIFO,
// an empty or stale lock, a link to one of the user's files, a file of
// someone else's), a run that opens a document ends in time with exit code 0,
// the profile gets the document, and nothing else changes: the thing beside
// it stays as it was, and so does the file a link points to. Guards against
// an exit that waits for ever (or half a minute) on a lock, and against one
// that follows a link to remove or write a user's file.
TEST(ProfileLock, NothingBesideTheProfileHoldsUpTheExitOrIsTouched)
{
    const Beside cases[] = {
        {"a folder", LockName,
         [](const Sandbox&, const std::string& path) { std::filesystem::create_directory(path); }},
        {"a dangling link", LockName,
         [](const Sandbox& box, const std::string& path) {
             std::filesystem::create_symlink(box.Root() + "/nowhere", path);
         }},
        {"a looping link", LockName,
         [](const Sandbox&, const std::string& path) { std::filesystem::create_symlink(path, path); }},
        {"a FIFO", LockName, [](const Sandbox&, const std::string& path) { ::mkfifo(path.c_str(), 0644); }},
        {"an empty file", LockName, [](const Sandbox& box, const std::string&) { box.Write(LockName, ""); }},
        {"a stale lock", LockName,
         [](const Sandbox& box, const std::string&) {
             box.Write(LockName, "2147480000\nTekRumPalvo\nsomewhere-else\n");
         }},
        {"a link to a file of the user's", LockName,
         [](const Sandbox& box, const std::string& path) {
             std::filesystem::create_symlink(box.Root() + "/docs/beside.txt", path);
         }},
        {"someone else's file", LockName,
         [](const Sandbox& box, const std::string&) { box.Write(LockName, "1\nother\nhost\n", 0600); },
         true},
        {"a link named as the program's new file", Company + "/.TekRumPalvo.conf.save-AbC123",
         [](const Sandbox& box, const std::string& path) {
             std::filesystem::create_symlink(box.Root() + "/docs/beside.txt", path);
         }},
    };
    for (const Beside& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.someoneElses && ::geteuid() != 0)
            continue;  // only the superuser can give a file to someone else
        const Sandbox box;
        const std::string path = box.Root() + "/" + c.name;
        c.make(box, path);
        const FolderSnapshot before = box.Snapshot();
        Launch launch = box.LaunchWith({"-p", box.Document()});
        launch.deadline = std::chrono::seconds(10);
        const auto start = std::chrono::steady_clock::now();
        Ending ending;
        if (c.someoneElses) {
            // The run is `nobody`'s, and the thing stays the superuser's.
            launch.unprivileged = true;
            const unprivileged::FolderLoan loan(box.Root(), unprivileged::Nobody());
            ::lchown(path.c_str(), 0, 0);
            ending = RunProgram(launch);
        } else {
            ending = box.Run(launch);
        }
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        std::printf("%s: the run took %lld ms\n", c.what, static_cast<long long>(took.count()));
        EXPECT_TRUE(EndedWithExitCodeZero(ending));
        EXPECT_NE(box.Read(ProfileFile).find("File1=" + box.Document() + "\n"), std::string::npos)
            << box.Read(ProfileFile);
        std::vector<std::string> allowed = box.ProfileAndItsFolders("config");
        const std::vector<std::string> changes = before.ChangesIn(box.Snapshot(), allowed);
        EXPECT_TRUE(changes.empty()) << changes.front();
    }
}
