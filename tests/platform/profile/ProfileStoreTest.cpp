#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

#include "platform/ProfileStore.h"
#include "tests/support/Unprivileged.h"

namespace {

const char* const Company = "Local AppWizard-Generated Applications";
const char* const Application = "TekRumPalvo";

std::vector<QString>& Messages()
{
    static std::vector<QString> messages;
    return messages;
}

void CollectMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    Messages().push_back(text);
}

QString ConfigHome()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

QString CompanyFolder()
{
    return ConfigHome() + "/" + Company;
}

QString ProfilePath(const QString& profileName)
{
    return CompanyFolder() + "/" + profileName + ".conf";
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearConfigHome();
        Messages().clear();
        m_previousHandler = qInstallMessageHandler(CollectMessage);
    }

    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        // The profile fails quietly on every path: no test may leave a message.
        EXPECT_TRUE(Messages().empty()) << Messages().front().toStdString();
        ClearConfigHome();
    }

    static void ClearConfigHome()
    {
        const QDir home(ConfigHome());
        for (const QFileInfo& entry : home.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (entry.isDir()) {
                QFile::setPermissions(entry.filePath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QDir(entry.filePath()).removeRecursively();
            }
            else
                QFile::remove(entry.filePath());
        }
    }

    // Tests that put bytes of their own in a profile file use a profile name
    // of their own: the toolkit caches a parsed file and only notices a change
    // of its size or time.
    static ProfileStore Open(const QString& profileName = Application)
    {
        ProfileStore store;
        store.SetRegistryKey(Company, profileName.toStdString());
        return store;
    }

    // A store on a copy of `store`'s file, so that what it reads was parsed
    // from the bytes on disk rather than kept from the write.
    static ProfileStore FromDisk(const ProfileStore& store)
    {
        static int copies = 0;
        const QString name = QString("Copy%1").arg(++copies);
        QFile::remove(ProfilePath(name));
        EXPECT_TRUE(QFile::copy(QString::fromStdString(store.GetProfilePath()), ProfilePath(name)));
        return Open(name);
    }

private:
    QtMessageHandler m_previousHandler = nullptr;
};

// Guards against a profile that ends up somewhere else than the user's
// settings folder, or in a file named differently than the program.
TEST_F(ProfileStoreTest, LivesInTheCompanyFolderOfTheConfigHome)
{
    const ProfileStore store = Open();
    EXPECT_EQ(store.GetProfilePath(), ProfilePath(Application).toStdString());
}

// Sets HOME and XDG_CONFIG_HOME (nullptr: unset) for as long as it lives.
class HomeVariables {
public:
    HomeVariables(const char* home, const char* configHome)
    {
        Set("HOME", home);
        Set("XDG_CONFIG_HOME", configHome);
    }
    ~HomeVariables()
    {
        Set("HOME", m_home ? m_home->c_str() : nullptr);
        Set("XDG_CONFIG_HOME", m_configHome ? m_configHome->c_str() : nullptr);
    }
    HomeVariables(const HomeVariables&) = delete;
    HomeVariables& operator=(const HomeVariables&) = delete;

private:
    static std::optional<std::string> Get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Set(const char* name, const char* value)
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> m_home = Get("HOME");
    std::optional<std::string> m_configHome = Get("XDG_CONFIG_HOME");
};

// Guards against a profile written where the user's settings are not: into
// the folder the program was started from (a relative XDG_CONFIG_HOME), or
// into the file system's root (no HOME, the toolkit's choice then).
TEST_F(ProfileStoreTest, FolderFollowsTheBaseDirectoryRules)
{
    const passwd* const user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string account = std::string(user->pw_dir) + "/.config/";
    struct Case {
        const char* home;
        const char* configHome;
        std::string folder;
    };
    const Case cases[] = {
        {"/home/u", "/elsewhere/config", "/elsewhere/config/"},
        {"/home/u", "/elsewhere/config/", "/elsewhere/config/"},
        {"/home/u", nullptr, "/home/u/.config/"},
        {"/home/u", "", "/home/u/.config/"},
        {"/home/u", "relative/config", "/home/u/.config/"},
        {nullptr, nullptr, account},
        {"", "relative", account},
        {"relative/home", nullptr, account},
    };
    for (const Case& c : cases) {
        const HomeVariables variables(c.home, c.configHome);
        const ProfileStore store = Open();
        EXPECT_EQ(store.GetProfilePath(), c.folder + Company + "/" + Application + ".conf")
            << "HOME " << (c.home ? c.home : "unset") << ", XDG_CONFIG_HOME "
            << (c.configHome ? c.configHome : "unset");
    }
}

// Guards against a store that touches the disk before it has been pointed at
// a profile.
TEST_F(ProfileStoreTest, WithoutRegistryKeyReadsDefaultsAndStoresNothing)
{
    ProfileStore store;
    EXPECT_EQ(store.GetProfilePath(), "");
    EXPECT_EQ(store.GetProfileString("Settings", "Name", "none"), "none");
    EXPECT_EQ(store.GetProfileInt("Settings", "PreviewPages", 5), 5u);
    EXPECT_EQ(store.WriteProfileString("Settings", "Name", "x"), FALSE);
    EXPECT_EQ(store.WriteProfileInt("Settings", "PreviewPages", 3), FALSE);
    EXPECT_EQ(store.DeleteSection("Settings"), FALSE);
    EXPECT_EQ(store.Unregister(), FALSE);
    EXPECT_TRUE(QDir(ConfigHome()).isEmpty());
}

// Guards against a first run that fails on the missing profile, that creates
// files just by reading, or that leaves nothing behind after its exit write.
TEST_F(ProfileStoreTest, FirstRunReadsDefaultsAndItsExitWriteLeavesAnEmptyProfile)
{
    ProfileStore store = Open();
    EXPECT_EQ(store.GetProfileString("Recent File List", "File1"), "");
    EXPECT_EQ(store.GetProfileInt("Settings", "PreviewPages", 0), 0u);
    EXPECT_FALSE(QFileInfo::exists(CompanyFolder()));

    EXPECT_EQ(store.DeleteSection("Recent File List"), TRUE);
    EXPECT_TRUE(QFileInfo(ProfilePath(Application)).isFile());
    EXPECT_EQ(ReadFile(ProfilePath(Application)), QByteArray());
}

// Guards against sections and values that are not laid out as one group per
// section and one entry per value, in plain text.
TEST_F(ProfileStoreTest, WritesOneGroupPerSectionAndOneEntryPerValue)
{
    ProfileStore store = Open();
    EXPECT_EQ(store.WriteProfileString("Recent File List", "File1", "/home/user/a.txt"), TRUE);
    EXPECT_EQ(store.WriteProfileString("Recent File List", "File2", "/home/user/b c.txt"), TRUE);
    EXPECT_EQ(store.WriteProfileInt("Settings", "PreviewPages", 3), TRUE);

    EXPECT_EQ(ReadFile(ProfilePath(Application)).toStdString(),
              "[Recent File List]\n"
              "File1=/home/user/a.txt\n"
              "File2=/home/user/b c.txt\n"
              "\n"
              "[Settings]\n"
              "PreviewPages=3\n");
}

// Values that mean something to the file format or are no text.
const std::string RoundTripValues[] = {
    "",
    "/home/user/\xE6\x96\x87\xE6\x9B\xB8.txt",  // UTF-8 kanji
    "/tmp/caf\xE9.txt",                           // Latin-1, not UTF-8
    "/tmp/\x83\x7E\x83\x4A.txt",                  // Shift-JIS bytes
    "\xFF\xFE\x80",
    "  spaces around  ",
    "a, b; c = d",
    "\"quoted\"",
    "@ByteArray(x)",
    "@",
    "C:\\dir\\file",
    "tab\there\nnew line\r",
    std::string("nul\0inside", 10),
    std::string("nul\0\xEF\xBB\xBF" "after a byte-order mark", 30),
    "[Section]",
    "#not a comment",
};

// Guards against values that change on the way through the file: bytes that
// are not UTF-8, and the characters the file format itself gives a meaning.
TEST_F(ProfileStoreTest, StringsRoundTripByteForByteThroughTheFile)
{
    const auto& values = RoundTripValues;
    ProfileStore store = Open();
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(store.WriteProfileString("Values", "V" + std::to_string(i), values[i]), TRUE);

    const ProfileStore reread = FromDisk(store);
    const ProfileStore* const stores[] = {&store, &reread};
    for (const ProfileStore* from : stores)
        for (std::size_t i = 0; i < std::size(values); ++i)
            EXPECT_EQ(from->GetProfileString("Values", "V" + std::to_string(i), "missing"), values[i])
                << "value " << i;
}

// Guards against a UTF-8 path stored in an escaped form nobody can read.
TEST_F(ProfileStoreTest, Utf8ValuesStayReadableInTheFile)
{
    ProfileStore store = Open();
    const std::string path = "/home/user/\xE6\x96\x87\xE6\x9B\xB8.txt";
    ASSERT_EQ(store.WriteProfileString("Recent File List", "File1", path), TRUE);
    EXPECT_TRUE(ReadFile(ProfilePath(Application)).contains(QByteArray("File1=") + path.c_str()));
}

// Guards against numbers that lose their value or their sign bit on the way
// through the file.
TEST_F(ProfileStoreTest, NumbersRoundTripAsTheir32BitValue)
{
    struct Case {
        int written;
        UINT read;
    };
    const Case cases[] = {
        {0, 0u}, {3, 3u}, {INT_MAX, 2147483647u}, {-1, 4294967295u}, {INT_MIN, 2147483648u},
    };
    ProfileStore store = Open();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(store.WriteProfileInt("Numbers", "N" + std::to_string(i), cases[i].written), TRUE);

    // The same in this run as from the file in the next.
    const ProfileStore reread = FromDisk(store);
    const ProfileStore* const stores[] = {&store, &reread};
    for (const ProfileStore* from : stores)
        for (std::size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(from->GetProfileInt("Numbers", "N" + std::to_string(i), 99), cases[i].read)
                << "written " << cases[i].written;
}

// Guards against values edited into a form the program did not write being
// taken for something they are not, instead of reading as the default.
TEST_F(ProfileStoreTest, ValuesOfTheWrongKindReadAsTheDefault)
{
    WriteFile(ProfilePath("WrongKind"),
              "[Settings]\n"
              "Text=three\n"
              "Fraction=1.5\n"
              "Wide=4294967296\n"
              "List=1, 2\n"
              "Empty=\n"
              "Point=@Point(1 2)\n"
              "[Recent%20File%20List]\n"
              "File1=/a, /b\n"
              "File2=@Rect(1 2 3 4)\n");
    const ProfileStore store = Open("WrongKind");
    for (const char* entry : {"Text", "Fraction", "Wide", "List", "Empty", "Point"})
        EXPECT_EQ(store.GetProfileInt("Settings", entry, 7), 7u) << entry;
    for (const char* entry : {"File1", "File2"})
        EXPECT_EQ(store.GetProfileString("Recent File List", entry, "default"), "default") << entry;
}

// Guards against values read from the company-wide file or the system's
// folders when the program's own profile has none.
TEST_F(ProfileStoreTest, ReadsNothingButTheProgramsOwnProfile)
{
    WriteFile(ConfigHome() + "/" + Company + ".conf", "[Settings]\nPreviewPages=9\n");
    const ProfileStore store = Open();
    EXPECT_EQ(store.GetProfileInt("Settings", "PreviewPages", 0), 0u);
}

// Guards against a write that throws away sections and values of the file
// that it did not touch, the print-preview count among them.
TEST_F(ProfileStoreTest, WritesKeepTheOtherSectionsAndValuesOfTheFile)
{
    WriteFile(ProfilePath("Kept"),
              "[General]\n"
              "top=1\n"
              "\n"
              "[Recent%20File%20List]\n"
              "File1=/old/one\n"
              "File3=/old/three\n"
              "\n"
              "[Settings]\n"
              "PreviewPages=3\n"
              "\n"
              "[Window]\n"
              "x=10\n");
    ProfileStore store = Open("Kept");
    EXPECT_EQ(store.GetProfileInt("Settings", "PreviewPages", 0), 3u);

    EXPECT_EQ(store.DeleteSection("Recent File List"), TRUE);
    EXPECT_EQ(store.WriteProfileString("Recent File List", "File1", "/new/one"), TRUE);

    EXPECT_EQ(ReadFile(ProfilePath("Kept")).toStdString(),
              "[General]\n"
              "top=1\n"
              "\n"
              "[Recent File List]\n"
              "File1=/new/one\n"
              "\n"
              "[Settings]\n"
              "PreviewPages=3\n"
              "\n"
              "[Window]\n"
              "x=10\n");
}

// Guards against a damaged profile that crashes or stops the program, or whose
// next write drops the keys that could still be read.
TEST_F(ProfileStoreTest, DamagedFileReadsDefaultsAndTheNextWriteKeepsItsReadableKeys)
{
    const QByteArray garbage("\x00\xFF\xFE[[\x01\x02]]\x80\x81==\x00\n\xC3\x28\x9F[\n\x7F\x1B", 23);
    WriteFile(ProfilePath("Damaged"), garbage + "\n[Other]\nkey=value\n");
    ProfileStore store = Open("Damaged");
    EXPECT_EQ(store.GetProfileString("Recent File List", "File1", "default"), "default");
    EXPECT_EQ(store.GetProfileInt("Settings", "PreviewPages", 0), 0u);

    EXPECT_EQ(store.WriteProfileInt("Settings", "PreviewPages", 3), TRUE);

    const ProfileStore reread = FromDisk(store);
    EXPECT_EQ(reread.GetProfileString("Other", "key"), "value");
    EXPECT_EQ(reread.GetProfileInt("Settings", "PreviewPages", 0), 3u);
}

// Guards against a profile that cannot be read (here a folder where the file
// belongs) crashing the program or being replaced by a write.
TEST_F(ProfileStoreTest, UnreadableProfileReadsDefaultsAndIsLeftAlone)
{
    ASSERT_TRUE(QDir().mkpath(ProfilePath("Unreadable")));
    ProfileStore store = Open("Unreadable");
    EXPECT_EQ(store.GetProfileString("Recent File List", "File1", "default"), "default");
    EXPECT_EQ(store.GetProfileInt("Settings", "PreviewPages", 4), 4u);
    EXPECT_EQ(store.WriteProfileString("Recent File List", "File1", "/a"), FALSE);
    EXPECT_EQ(store.DeleteSection("Recent File List"), FALSE);
    EXPECT_EQ(store.Unregister(), FALSE);
    EXPECT_TRUE(QFileInfo(ProfilePath("Unreadable")).isDir());
}

// Guards against a write into a folder that cannot be created (a file stands
// where it belongs) failing loudly or leaving anything behind.
TEST_F(ProfileStoreTest, WriteWhereTheFolderCannotBeMadeIsSkipped)
{
    WriteFile(CompanyFolder(), "not a folder");
    ProfileStore store = Open();
    EXPECT_EQ(store.WriteProfileString("Recent File List", "File1", "/a"), FALSE);
    EXPECT_EQ(store.WriteProfileInt("Settings", "PreviewPages", 3), FALSE);
    EXPECT_EQ(store.DeleteSection("Recent File List"), FALSE);
    EXPECT_EQ(store.GetProfileInt("Settings", "PreviewPages", 0), 0u);
    EXPECT_EQ(ReadFile(CompanyFolder()), QByteArray("not a folder"));
}

// Guards against a profile that the user may not change (a damaged one among
// them) being overwritten, or a failed write being reported as stored.
TEST_F(ProfileStoreTest, ProfileThatMayNotBeChangedIsLeftAsItIs)
{
    RunUnprivileged(ConfigHome().toStdString(), [&] {
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
        const QFile::Permissions readWrite = readOnly | QFile::WriteOwner;
        struct Case {
            const char* profileName;
            QFile::Permissions file;
            QFile::Permissions folder;
        };
        const Case cases[] = {
            {"ReadOnlyFile", QFile::ReadOwner, readWrite},
            {"ReadOnlyFolder", QFile::ReadOwner | QFile::WriteOwner, readOnly},
        };
        const QByteArray content = "\x01\xFF[[\n[Settings]\nPreviewPages=3\n";
        for (const Case& c : cases) {
            WriteFile(ProfilePath(c.profileName), content);
            ASSERT_TRUE(QFile::setPermissions(ProfilePath(c.profileName), c.file));
            ASSERT_TRUE(QFile::setPermissions(CompanyFolder(), c.folder));
            ProfileStore store = Open(c.profileName);
            EXPECT_EQ(store.WriteProfileInt("Settings", "PreviewPages", 5), FALSE) << c.profileName;
            EXPECT_EQ(store.DeleteSection("Settings"), FALSE) << c.profileName;
            EXPECT_EQ(ReadFile(ProfilePath(c.profileName)), content) << c.profileName;
            ASSERT_TRUE(QFile::setPermissions(CompanyFolder(), readWrite));
        }
        // What is logged here never reaches the fixture's own check.
        EXPECT_TRUE(Messages().empty()) << Messages().front().toStdString();
    });
}

// Guards against an unregister that leaves the profile behind, or whose
// removed values still read back in the same run.
TEST_F(ProfileStoreTest, UnregisterRemovesTheProfileAndItsEmptyCompanyFolder)
{
    ProfileStore store = Open();
    ASSERT_EQ(store.WriteProfileString("Recent File List", "File1", "/a"), TRUE);
    ASSERT_EQ(store.WriteProfileInt("Settings", "PreviewPages", 3), TRUE);

    EXPECT_EQ(store.Unregister(), TRUE);
    EXPECT_FALSE(QFileInfo::exists(ProfilePath(Application)));
    EXPECT_FALSE(QFileInfo::exists(CompanyFolder()));
    EXPECT_EQ(store.GetProfileString("Recent File List", "File1"), "");
    EXPECT_EQ(store.GetProfileInt("Settings", "PreviewPages", 0), 0u);

    // Nothing left to remove is no failure.
    EXPECT_EQ(store.Unregister(), TRUE);
}

// Guards against an unregister that takes other programs' profiles of the same
// company with it.
TEST_F(ProfileStoreTest, UnregisterKeepsACompanyFolderThatHoldsMore)
{
    WriteFile(ProfilePath("OtherProgram"), "[Settings]\nx=1\n");
    ProfileStore store = Open();
    ASSERT_EQ(store.WriteProfileString("Recent File List", "File1", "/a"), TRUE);

    EXPECT_EQ(store.Unregister(), TRUE);
    EXPECT_FALSE(QFileInfo::exists(ProfilePath(Application)));
    EXPECT_EQ(ReadFile(ProfilePath("OtherProgram")), QByteArray("[Settings]\nx=1\n"));
}

// Guards against a group header that shows the toolkit's escaped name
// ("[Recent%20File%20List]") to a user editing the file, and against files of
// earlier versions, which have that name, no longer being read.
TEST_F(ProfileStoreTest, GroupWithTheEncodedNameIsReadAndRewrittenWithItsRealName)
{
    WriteFile(ProfilePath("Encoded"),
              "[Recent%20File%20List]\nFile1=/a\n\n[Settings]\nPreviewPages=3\n");
    ProfileStore store = Open("Encoded");
    EXPECT_EQ(store.GetProfileString("Recent File List", "File1"), "/a");

    EXPECT_EQ(store.WriteProfileString("Recent File List", "File2", "/b"), TRUE);
    EXPECT_EQ(ReadFile(ProfilePath("Encoded")).toStdString(),
              "[Recent File List]\n"
              "File1=/a\n"
              "File2=/b\n"
              "\n"
              "[Settings]\n"
              "PreviewPages=3\n");
    EXPECT_EQ(FromDisk(store).GetProfileString("Recent File List", "File2"), "/b");
}

// Guards against a profile that the toolkit's own settings files (what
// earlier versions of the program wrote) and the program read differently:
// every value written by either reads back the same through the other, under
// groups whose names need escaping.
TEST_F(ProfileStoreTest, TheToolkitsSettingsFilesAndTheProfileReadEachOther)
{
    // As the program names them (a backslash before a sub-key), and as the
    // toolkit does.
    const char* const groups[] = {"Recent File List", " padded ", "100% [sure]\\sub", "General"};
    const auto toolkitGroup = [](const char* group) {
        return QString::fromUtf8(group).replace(u'\\', u'/');
    };
    {
        QDir().mkpath(CompanyFolder());
        QSettings toolkit(ProfilePath("Toolkit"), QSettings::IniFormat);
        for (const char* group : groups)
            for (std::size_t i = 0; i < std::size(RoundTripValues); ++i) {
                const QByteArray bytes = QByteArray::fromStdString(RoundTripValues[i]);
                const QString key = toolkitGroup(group) + "/V" + QString::number(i);
                if (bytes.isValidUtf8())
                    toolkit.setValue(key, QString::fromUtf8(bytes));
                else
                    toolkit.setValue(key, bytes);
            }
        toolkit.sync();
        ASSERT_EQ(toolkit.status(), QSettings::NoError);
    }
    const ProfileStore fromToolkit = Open("Toolkit");
    ProfileStore ours = Open("Ours");
    for (const char* group : groups) {
        const std::string section = std::string(group);
        for (std::size_t i = 0; i < std::size(RoundTripValues); ++i) {
            const std::string entry = "V" + std::to_string(i);
            EXPECT_EQ(fromToolkit.GetProfileString(section, entry, "missing"), RoundTripValues[i])
                << group << " value " << i;
            EXPECT_EQ(ours.WriteProfileString(section, entry, RoundTripValues[i]), TRUE);
        }
    }
    QSettings toolkit(ProfilePath("Ours"), QSettings::IniFormat);
    for (const char* group : groups)
        for (std::size_t i = 0; i < std::size(RoundTripValues); ++i) {
            const QVariant value =
                toolkit.value(toolkitGroup(group) + "/V" + QString::number(i));
            const QByteArray bytes = value.typeId() == QMetaType::QString ? value.toString().toUtf8()
                                                                          : value.toByteArray();
            EXPECT_EQ(bytes.toStdString(), RoundTripValues[i]) << group << " value " << i;
        }
}

// Guards against a file edited by hand reading differently than it did for
// earlier versions, which read it through the toolkit's settings: comments,
// quotes, line breaks inside quotes and escaped ones, a byte-order mark,
// Windows line ends, a name given twice, a header left open.
TEST_F(ProfileStoreTest, HandEditedFilesReadAsTheToolkitReadsThem)
{
    const QByteArray files[] = {
        "\xEF\xBB\xBF[Recent File List]\r\nFile1 = /a b  \r\nFile2=\"/q;x\" \r\nFile3=\t\r\n",
        "; a comment\n[Recent File List] ; after the header\nFile1=/a ; after a value\n"
        "File2=\"two\nlines\"\nFile3=/c\\\n/d\nFile4=\" spaced \"\n",
        "[general]\ntop=1\n[Recent%20File%20List]\nFile1=x\nFile1=y\n[Recent File List]\nFile2=z\n",
        "[Recent File List]\nFile1=@@at\nFile2=@ByteArray(\\xff\\x41)\nFile3=@String(s)\n"
        "File4=\\x41\\101\\q\\\"\n",
        "top=/top\n[Recent File List\nFile1=/open\n[Recent File List]\nFile2=a, b\nFile3=@Size(1 2)\n"
        "File4=@Size(1)\n",
    };
    const char* const keys[] = {"Recent File List/File1", "Recent File List/File2",
                                "Recent File List/File3", "Recent File List/File4"};
    int n = 0;
    for (const QByteArray& file : files) {
        const QString name = QString("HandEdited%1").arg(++n);
        WriteFile(ProfilePath(name), file);
        QSettings toolkit(ProfilePath(name), QSettings::IniFormat);
        const ProfileStore store = Open(name);
        for (const char* key : keys) {
            const QVariant value = toolkit.value(QString::fromUtf8(key));
            std::string expected = "(none)";
            if (value.typeId() == QMetaType::QString)
                expected = value.toString().toStdString();
            else if (value.typeId() == QMetaType::QByteArray)
                expected = value.toByteArray().toStdString();
            const std::string entry = QString::fromUtf8(key).section(u'/', -1).toStdString();
            EXPECT_EQ(store.GetProfileString("Recent File List", entry, "(none)"), expected)
                << "file " << n << ", " << key;
        }
    }
}

// Guards against a value that ends the file in the middle of something (a
// quote left open, a backslash, an escaped line break) taking the lines a
// write puts after it into itself, so that the written value is lost.
TEST_F(ProfileStoreTest, AValueLeftOpenAtTheEndKeepsToItselfWhenTheFileIsRewritten)
{
    const QByteArray ends[] = {"\"open", "open\\", "open\\\r", "open\\\n", "\"open\\"};
    int n = 0;
    for (const QByteArray& end : ends) {
        const QString name = QString("OpenEnd%1").arg(++n);
        WriteFile(ProfilePath(name), "[A]\nx=" + end);
        ProfileStore store = Open(name);
        const std::string before = store.GetProfileString("A", "x", "(none)");
        ASSERT_EQ(store.WriteProfileString("Recent File List", "File1", "/r"), TRUE);
        const ProfileStore reread = FromDisk(store);
        EXPECT_EQ(reread.GetProfileString("Recent File List", "File1"), "/r") << end.toStdString();
        EXPECT_EQ(reread.GetProfileString("A", "x", "(none)"), before) << end.toStdString();
    }
}

}  // namespace
