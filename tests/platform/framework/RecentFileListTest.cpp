#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include "platform/framework/CRecentFileList.h"
#include "platform/CWinApp.h"
#include "platform/ProfileStore.h"

namespace {

const char* const Company = "Local AppWizard-Generated Applications";

std::vector<std::string> Entries(const CRecentFileList& list)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list.GetSize(); ++i)
        entries.push_back(list[i]);
    return entries;
}

class RecentFileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearConfigHome();
        ASSERT_TRUE(m_folder.isValid());
        m_previousFolder = std::filesystem::current_path();
        // The temporary folder's own name may pass through a link (/tmp);
        // the list must use the current folder as the process sees it.
        std::filesystem::current_path(m_folder.path().toStdString());
        m_current = std::filesystem::current_path().native();
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_previousFolder);
        ClearConfigHome();
    }

    static void ClearConfigHome()
    {
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME") + "/" + Company).removeRecursively();
    }

    static ProfileStore Open(const std::string& profileName)
    {
        ProfileStore store;
        store.SetRegistryKey(Company, profileName);
        return store;
    }

    // A store on a copy of `store`'s file, so that what it reads was parsed
    // from the bytes on disk rather than kept from the write.
    static ProfileStore FromDisk(const ProfileStore& store)
    {
        static int copies = 0;
        ProfileStore copy = Open("RecentCopy" + std::to_string(++copies));
        QFile::remove(QString::fromStdString(copy.GetProfilePath()));
        EXPECT_TRUE(QFile::copy(QString::fromStdString(store.GetProfilePath()),
                                QString::fromStdString(copy.GetProfilePath())));
        return copy;
    }

    static CRecentFileList MakeList()
    {
        return CRecentFileList(0, "Recent File List", "File%d", 4);
    }

    std::string m_current{};

private:
    QTemporaryDir m_folder{};
    std::filesystem::path m_previousFolder{};
};

// Guards against a first file that lands anywhere but in front, or a list of
// another size than it was made with.
TEST_F(RecentFileListTest, AddedFileComesFirstInAListOfFour)
{
    CRecentFileList list = MakeList();
    list.Add("/home/user/a.txt");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/home/user/a.txt", "", "", ""}));
}

// Guards against a full list that grows, or drops the newest instead of the
// oldest.
TEST_F(RecentFileListTest, FifthFileDropsTheOldest)
{
    CRecentFileList list = MakeList();
    for (const char* path : {"/f/1", "/f/2", "/f/3", "/f/4", "/f/5"})
        list.Add(path);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/f/5", "/f/4", "/f/3", "/f/2"}));
}

// Guards against duplicates, and against a re-added file pushing another one
// out of a full list.
TEST_F(RecentFileListTest, AddingAListedFileMovesItToTheFront)
{
    CRecentFileList list = MakeList();
    for (const char* path : {"/f/1", "/f/2", "/f/3"})
        list.Add(path);
    list.Add("/f/2");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/f/2", "/f/3", "/f/1", ""}));

    list.Add("/f/4");
    list.Add("/f/1");  // the oldest of a full list
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/f/1", "/f/4", "/f/2", "/f/3"}));

    // The same file under another spelling is still the same file.
    list.Add("/f/./3");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/f/3", "/f/1", "/f/4", "/f/2"}));
}

// Guards against names being compared without regard to case: on Linux they
// are different files.
TEST_F(RecentFileListTest, NamesThatDifferInCaseAreTwoFiles)
{
    CRecentFileList list = MakeList();
    list.Add("/home/user/Notes.txt");
    list.Add("/home/user/notes.txt");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/home/user/notes.txt",
                                                        "/home/user/Notes.txt", "", ""}));
}

// Guards against relative paths or "." and ".." steps kept in the list, where
// they would mean another file once the current folder changes.
TEST_F(RecentFileListTest, PathsAreMadeAbsoluteAndClean)
{
    const std::string parent = std::filesystem::path(m_current).parent_path().native();
    struct Case {
        std::string given;
        std::string expected;
    };
    const Case cases[] = {
        {"a.txt", m_current + "/a.txt"},
        {"./sub/../b.txt", m_current + "/b.txt"},
        {"sub//c.txt", m_current + "/sub/c.txt"},
        {"../up.txt", parent + "/up.txt"},
        {"/tmp/x/./y/../z", "/tmp/x/z"},
        {"//tmp///z/", "/tmp/z"},
        {"/../../a", "/a"},
        {"caf\xE9 \x83\x7E.txt", m_current + "/caf\xE9 \x83\x7E.txt"},
    };
    for (const Case& c : cases) {
        CRecentFileList list = MakeList();
        list.Add(c.given);
        EXPECT_EQ(list[0], c.expected) << c.given;
    }
}

// Guards against an empty name taking a slot, and against reads outside the
// list.
TEST_F(RecentFileListTest, EmptyNameIsNotAddedAndOutsideIndexesReadEmpty)
{
    CRecentFileList list = MakeList();
    list.Add("/f/1");
    list.Add("");
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/f/1", "", "", ""}));
    EXPECT_EQ(list[-1], "");
    EXPECT_EQ(list[4], "");
}

// Guards against stale values of emptied slots surviving a write, entries
// written under the wrong names, or the write touching other sections.
TEST_F(RecentFileListTest, WriteListReplacesTheWholeSection)
{
    ProfileStore store = Open("RecentWrite");
    for (const char* entry : {"File1", "File2", "File3", "File4", "Other"})
        ASSERT_EQ(store.WriteProfileString("Recent File List", entry, "/stale"), TRUE);
    ASSERT_EQ(store.WriteProfileInt("Settings", "PreviewPages", 3), TRUE);

    CRecentFileList list = MakeList();
    list.Add("/f/1");
    list.Add("/f/2");
    list.WriteList(store);

    const ProfileStore reread = FromDisk(store);
    EXPECT_EQ(reread.GetProfileString("Recent File List", "File1", "-"), "/f/2");
    EXPECT_EQ(reread.GetProfileString("Recent File List", "File2", "-"), "/f/1");
    for (const char* entry : {"File3", "File4", "Other"})
        EXPECT_EQ(reread.GetProfileString("Recent File List", entry, "-"), "-") << entry;
    EXPECT_EQ(reread.GetProfileInt("Settings", "PreviewPages", 0), 3u);
}

// Guards against paths whose bytes are not UTF-8 coming back changed from the
// profile, and against missing values read as anything but empty slots.
TEST_F(RecentFileListTest, ReadListRestoresWhatWriteListStored)
{
    ProfileStore store = Open("RecentRoundTrip");
    CRecentFileList written = MakeList();
    written.Add("/home/user/caf\xE9.txt");
    written.Add("/home/user/\xE6\x96\x87\xE6\x9B\xB8.txt");
    written.WriteList(store);

    CRecentFileList read = MakeList();
    read.Add("/before/reading");
    read.ReadList(FromDisk(store));
    EXPECT_EQ(Entries(read), Entries(written));
}

// Guards against a slot that the profile left empty shifting the entries after
// it: each value belongs to its own slot, on reading and on writing.
TEST_F(RecentFileListTest, EachValueKeepsItsSlot)
{
    ProfileStore store = Open("RecentSlots");
    ASSERT_EQ(store.WriteProfileString("Recent File List", "File2", "/f/2"), TRUE);

    CRecentFileList list = MakeList();
    list.ReadList(store);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"", "/f/2", "", ""}));

    list.WriteList(store);
    const ProfileStore reread = FromDisk(store);
    EXPECT_EQ(reread.GetProfileString("Recent File List", "File1", "-"), "-");
    EXPECT_EQ(reread.GetProfileString("Recent File List", "File2", "-"), "/f/2");
}

// Three instances of the program, each started before any has ended and each
// opening files of its own (one file is opened by two of them), end in every
// possible order: the stored list then holds the newest four of all of them,
// the last to end first, each instance's files in the order it opened them,
// and the files stored before any started after those. Guards against the
// last instance to end writing its own list over the others'.
TEST_F(RecentFileListTest, InstancesEndingInAnyOrderKeepEachOthersFiles)
{
    const std::vector<std::vector<std::string>> opened = {
        {"/a/1", "/shared"},
        {"/b/1", "/b/2"},
        {"/shared", "/c/1"},
    };
    std::array<int, 3> order = {0, 1, 2};
    do {
        ClearConfigHome();
        {
            ProfileStore before = Open("TekRumPalvo");
            ASSERT_EQ(before.WriteProfileString("Recent File List", "File1", "/old/1"), TRUE);
            ASSERT_EQ(before.WriteProfileString("Recent File List", "File2", "/old/2"), TRUE);
            ASSERT_EQ(before.WriteProfileInt("Settings", "PreviewPages", 2), TRUE);
        }
        std::vector<std::unique_ptr<CWinApp>> instances;
        for (const std::vector<std::string>& files : opened) {
            instances.push_back(std::make_unique<CWinApp>());
            CWinApp& app = *instances.back();
            app.SetCurrentHandles(0, nullptr);
            app.SetRegistryKey(Company);
            app.LoadStdProfileSettings(4);
            for (const std::string& file : files)
                app.AddToRecentFileList(file.c_str());
        }
        // What the instances stored, newest first, as a person would count.
        std::vector<std::string> expected;
        for (auto ended = order.rbegin(); ended != order.rend(); ++ended)
            for (auto file = opened[*ended].rbegin(); file != opened[*ended].rend(); ++file)
                if (std::find(expected.begin(), expected.end(), *file) == expected.end())
                    expected.push_back(*file);
        for (const char* old : {"/old/1", "/old/2"})
            expected.push_back(old);
        expected.resize(4);

        for (const int ended : order)
            instances[static_cast<std::size_t>(ended)]->SaveStdProfileSettings();
        const ProfileStore after = Open("TekRumPalvo");
        std::vector<std::string> stored;
        for (const char* entry : {"File1", "File2", "File3", "File4"})
            stored.push_back(after.GetProfileString("Recent File List", entry));
        EXPECT_EQ(stored, expected) << "ended in the order " << order[0] << order[1] << order[2];
        EXPECT_EQ(after.GetProfileInt("Settings", "PreviewPages", 0), 2u);
    } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
