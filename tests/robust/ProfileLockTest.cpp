#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "Sandbox.h"
#include "tests/support/ChildProcess.h"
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

// Whether the process has its handler for SIGTERM in place, as /proc shows.
bool CatchesSigterm(pid_t pid)
{
    std::istringstream status(ReadWholeFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

std::vector<std::string> RecentFiles(const std::string& profile)
{
    std::vector<std::string> files;
    std::istringstream in(profile);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("File", 0) == 0 && line.find('=') != std::string::npos)
            files.push_back(line.substr(line.find('=') + 1));
    return files;
}

}  // namespace

// Guards the instances that end together while something else holds the
// profile folder's lock (longer than they wait for it) against losing each
// other's files: each puts its file in front of the list as another left it,
// so the list ends with the newest four of all, the ones stored before last,
// and each ends in bounded time. With no profile yet, the first one's file is
// not replaced by another's either.
TEST(ProfileLock, InstancesEndingTogetherBehindAHeldLockLoseNoFile)
{
    struct Group {
        int instances;
        bool profileBefore;  // a profile holding two older files is there
    };
    const Group groups[] = {{3, true}, {4, false}, {6, true}, {3, true}, {4, false}, {6, true}};
    int lost = 0;
    int expected = 0;
    for (const Group& group : groups) {
        SCOPED_TRACE(std::to_string(group.instances) + " instances" +
                     (group.profileBefore ? ", a profile there" : ", no profile yet"));
        const Sandbox box;
        if (group.profileBefore)
            box.Write(ProfileFile, "[Recent File List]\nFile1=/old/1\nFile2=/old/2\n");
        // The lock as an outside `flock` on the folder takes it, for the
        // whole group.
        const int folder = ::open((box.Root() + "/" + Company).c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(folder, 0);
        ASSERT_EQ(::flock(folder, LOCK_EX), 0);

        std::vector<std::string> documents;
        std::vector<std::unique_ptr<ChildProcess>> programs;
        for (int i = 0; i < group.instances; ++i) {
            documents.push_back(box.Root() + "/docs/file" + std::to_string(i));
            box.Write("docs/file" + std::to_string(i), "");
            const Launch launch = box.LaunchWith({documents.back()});
            ChildOptions options;
            options.workingDir = launch.folder;
            options.mergeOutput = true;
            programs.push_back(std::make_unique<ChildProcess>(
                std::vector<std::string>{TEKRUM_PROGRAM, documents.back()}, launch.environment,
                options));
            ASSERT_TRUE(programs.back()->Started());
        }
        const auto upBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (const auto& program : programs)
            while (!CatchesSigterm(program->Pid())) {
                ASSERT_TRUE(program->Running()) << program->Output();
                ASSERT_LT(std::chrono::steady_clock::now(), upBy) << "did not start";
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        for (const auto& program : programs)
            ASSERT_EQ(::kill(program->Pid(), SIGTERM), 0);
        const auto start = std::chrono::steady_clock::now();
        for (const auto& program : programs) {
            // A bound against a hang only: the program waits a few seconds at most.
            const auto status = program->Wait(std::chrono::seconds(20));
            ASSERT_TRUE(status.has_value()) << "still running behind the held lock";
            EXPECT_TRUE(status->exited && status->code == 0) << program->Output();
        }
        std::printf("%d instances: all ended within %lld ms\n", group.instances,
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count()));
        ::close(folder);

        const std::vector<std::string> stored = RecentFiles(box.Read(ProfileFile));
        const std::set<std::string> ours(documents.begin(), documents.end());
        const auto found = std::count_if(stored.begin(), stored.end(),
                                         [&](const std::string& file) { return ours.count(file); });
        const int wanted = std::min(group.instances, 4);
        expected += wanted;
        lost += wanted - static_cast<int>(found);
        // The files of this run in front, distinct, then the older ones as they were.
        std::vector<std::string> older;
        if (group.profileBefore)
            older = {"/old/1", "/old/2"};
        older.resize(std::min<std::size_t>(older.size(), 4 - wanted));
        EXPECT_EQ(found, wanted) << box.Read(ProfileFile);
        EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()).size(), stored.size())
            << box.Read(ProfileFile);
        if (stored.size() >= static_cast<std::size_t>(wanted)) {
            EXPECT_EQ(std::vector<std::string>(stored.begin() + wanted, stored.end()), older)
                << box.Read(ProfileFile);
        }
    }
    std::printf("files lost behind the held lock: %d of %d\n", lost, expected);
}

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
            ASSERT_EQ(::lchown(path.c_str(), 0, 0), 0) << path;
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

namespace {

// Instances started on a document each, ended together by SIGTERM once each
// can take it.
struct EndedTogether {
    std::vector<std::string> documents;
    int unsaved = 0;   // instances that said their profile was not saved
    int failed = 0;    // instances that did not end, or not with status 0
};

EndedTogether EndTogether(const Sandbox& box, int instances,
                          const std::map<std::string, std::string>& extraEnvironment)
{
    EndedTogether result;
    std::vector<std::unique_ptr<ChildProcess>> programs;
    for (int i = 0; i < instances; ++i) {
        result.documents.push_back(box.Root() + "/docs/file" + std::to_string(i));
        box.Write("docs/file" + std::to_string(i), "");
        Launch launch = box.LaunchWith({result.documents.back()});
        for (const auto& [name, value] : extraEnvironment)
            launch.environment[name] = value;
        ChildOptions options;
        options.workingDir = launch.folder;
        options.mergeOutput = true;
        programs.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{TEKRUM_PROGRAM, result.documents.back()}, launch.environment,
            options));
        if (!programs.back()->Started()) {
            ADD_FAILURE() << "not started";
            return result;
        }
    }
    const auto upBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (const auto& program : programs)
        while (!CatchesSigterm(program->Pid())) {
            if (!program->Running() || std::chrono::steady_clock::now() >= upBy) {
                ADD_FAILURE() << "did not start: " << program->Output();
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    for (const auto& program : programs)
        EXPECT_EQ(::kill(program->Pid(), SIGTERM), 0);
    for (const auto& program : programs) {
        // A bound against a hang only.
        const auto status = program->Wait(std::chrono::seconds(90));
        if (!status || !status->exited || status->code != 0) {
            ++result.failed;
            ADD_FAILURE() << (status ? "ended badly: " : "still running: ") << program->Output();
        }
        if (program->Output().find("was not saved") != std::string::npos) {
            ++result.unsaved;
            std::printf("%s", program->Output().c_str());
        }
    }
    return result;
}

// How many of the group's files the recent list holds: each instance's, as
// far as four slots go.
int FilesKept(const Sandbox& box, const EndedTogether& group)
{
    const std::vector<std::string> stored = RecentFiles(box.Read(ProfileFile));
    const std::set<std::string> ours(group.documents.begin(), group.documents.end());
    return static_cast<int>(std::count_if(stored.begin(), stored.end(),
                                          [&](const std::string& file) { return ours.count(file); }));
}

}  // namespace

// Guards against instances that end together on a slow disk (each sync
// 400 ms slower, so that each turn at the lock takes that long) giving up
// while the others are still storing theirs: every one of them stores its
// profile, none says it was not saved, and the list holds the four last
// ones, none twice. The wait is bounded by time (a hang would show as an
// instance still running), not by a number of rounds.
TEST(ProfileLock, TwentyInstancesEndingTogetherOnASlowDiskAllSave)
{
    const Sandbox box;
    box.Write(ProfileFile, "[Recent File List]\nFile1=/old/1\n");
    const EndedTogether group =
        EndTogether(box, 20,
                    {{"LD_PRELOAD", TEKRUM_FAULT_SHIM},
                     {"TEKRUM_FAULT_FOLDER", box.Root() + "/config"},
                     {"TEKRUM_SLOW_CALL", "fsync"},
                     {"TEKRUM_SLOW_MS", "400"}});
    std::printf("instances that did not save: %d of 20\n", group.unsaved);
    EXPECT_EQ(group.failed, 0);
    EXPECT_EQ(group.unsaved, 0);
    const std::vector<std::string> stored = RecentFiles(box.Read(ProfileFile));
    EXPECT_EQ(FilesKept(box, group), 4) << box.Read(ProfileFile);
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()).size(), stored.size());
}

// Guards against a write without any lock (something else holds both the
// folder's lock and the profile's own) replacing a profile that another
// instance replaced after this one read it: groups of four end together
// with each rename slowed (so that the moment between a check and its
// rename is wide), and every group's four files are in the list, none lost
// and none twice. A check that only asks whether a profile is there, not
// whether it is the one that was read, loses files here.
TEST(ProfileLock, InstancesWithNoLockToBeHadLoseNoFile)
{
    int lost = 0;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("group " + std::to_string(run + 1));
        const Sandbox box;
        box.Write(ProfileFile, "[Recent File List]\nFile1=/old/1\nFile2=/old/2\n");
        const int folder = ::open((box.Root() + "/" + Company).c_str(), O_RDONLY | O_DIRECTORY);
        const int profile = ::open((box.Root() + "/" + ProfileFile).c_str(), O_RDONLY);
        ASSERT_GE(folder, 0);
        ASSERT_GE(profile, 0);
        ASSERT_EQ(::flock(folder, LOCK_EX), 0);
        ASSERT_EQ(::flock(profile, LOCK_EX), 0);
        const EndedTogether group =
            EndTogether(box, 4,
                        {{"LD_PRELOAD", TEKRUM_FAULT_SHIM},
                         {"TEKRUM_FAULT_FOLDER", box.Root() + "/config"},
                         {"TEKRUM_SLOW_CALL", "rename"},
                         {"TEKRUM_SLOW_MS", "300"}});
        ::close(profile);
        ::close(folder);
        EXPECT_EQ(group.failed, 0);
        EXPECT_EQ(group.unsaved, 0);
        const std::vector<std::string> stored = RecentFiles(box.Read(ProfileFile));
        lost += 4 - FilesKept(box, group);
        EXPECT_EQ(FilesKept(box, group), 4) << box.Read(ProfileFile);
        EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()).size(), stored.size());
    }
    std::printf("files lost with no lock to be had: %d of 12\n", lost);
}

// Guards against an exit that does not wait for a lock held by a writer
// that is busy storing: a peer holds the folder's lock, read the profile
// when it took it, and keeps replacing it with what it has (as an instance
// on a slow disk, or a settings tool, does) for a while after the program
// was told to end; then it lets go. The program's document and the peer's
// file are both in the profile afterwards: a program that wrote meanwhile
// would have had its write replaced by the peer's.
TEST(ProfileLock, TheExitWaitsForALockHolderThatKeepsStoring)
{
    const Sandbox box;
    box.Write(ProfileFile, "[Recent File List]\nFile1=/old/1\n");
    const int folder = ::open((box.Root() + "/" + Company).c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    const std::string peers = "[Recent File List]\nFile1=/peer/file\nFile2=/old/1\n";

    const std::string document = box.Root() + "/docs/file";
    box.Write("docs/file", "");
    const Launch launch = box.LaunchWith({document});
    ChildOptions options;
    options.workingDir = launch.folder;
    options.mergeOutput = true;
    ChildProcess program({TEKRUM_PROGRAM, document}, launch.environment, options);
    ASSERT_TRUE(program.Started());
    const auto upBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!CatchesSigterm(program.Pid())) {
        ASSERT_TRUE(program.Running()) << program.Output();
        ASSERT_LT(std::chrono::steady_clock::now(), upBy) << "did not start";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(::kill(program.Pid(), SIGTERM), 0);
    // The peer stores its profile every 100 ms, three seconds long, each time
    // a new file renamed over the old one.
    const std::string path = box.Root() + "/" + ProfileFile;
    for (int i = 0; i < 30; ++i) {
        box.Write(ProfileFile + ".peer", peers);
        ASSERT_EQ(std::rename((path + ".peer").c_str(), path.c_str()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::close(folder);
    const auto status = program.Wait(std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "still running after the lock was let go";
    EXPECT_TRUE(status->exited && status->code == 0) << program.Output();
    const std::vector<std::string> stored = RecentFiles(box.Read(ProfileFile));
    EXPECT_EQ(stored, (std::vector<std::string>{document, "/peer/file", "/old/1"}))
        << box.Read(ProfileFile) << program.Output();
}
