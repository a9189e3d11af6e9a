#include <QFile>
#include <QFileInfo>

#include "AppHarness.h"
#include "StartupFixture.h"
#include "app/CTekRumPalvoApp.h"
#include "platform/framework/CRecentFileList.h"
#include "tests/support/ModalDriver.h"

namespace {

const char* const Recent = "Recent File List";

class StartupProfile : public StartupFixture {};

}  // namespace

// First run, no profile yet: a plain run leaves the profile file without a
// recent-file entry and without a preview count.
TEST_F(StartupProfile, FirstRunLeavesAnEmptyProfile)
{
    ASSERT_FALSE(ProfileExists());
    {
        AppHarness h;
        ASSERT_NE(h.Frame(), nullptr);
    }
    EXPECT_TRUE(ProfileExists());
    EXPECT_EQ(ProfileGroups(), QStringList());
}

// The program's own recent-file list, as the profile shows it between runs: a
// file opened with Ctrl+O's dialog is File1 after exit, as its full path and
// alone; the list holds four; it is read at start-up, so that a file from an
// earlier run counts as the oldest and, opened again, moves to the front. The
// list's rules themselves are the recent-file list's own tests' business.
TEST_F(StartupProfile, TheRecentFileListIsReadAtStartAndWrittenAtExit)
{
    QStringList docs;
    for (const char* name : {"race notes.txt", "b", "c", "d", "e"})
        docs << MakeDocument(QString::fromUtf8(name), "anything");
    {
        AppHarness h;
        ASSERT_TRUE(OpenThroughDialog(h, docs[0]));
    }
    EXPECT_EQ(ProfileValue(Recent, "File1"), Bytes(docs[0]));
    EXPECT_EQ(ProfileKeys(QString::fromUtf8(Recent)), QStringList{QStringLiteral("File1")});
    {
        AppHarness h;
        ASSERT_EQ((*h.App().GetRecentFileList())[0], Bytes(docs[0]));
        for (int k = 1; k <= 4; ++k)
            ASSERT_TRUE(OpenThroughDialog(h, docs[k]));
    }
    EXPECT_EQ(ProfileKeys(QString::fromUtf8(Recent)).size(), 4);
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(ProfileValue(Recent, ("File" + std::to_string(slot)).c_str()),
                  Bytes(docs[5 - slot]))
            << slot;
    {
        AppHarness h;
        ASSERT_TRUE(OpenThroughDialog(h, docs[2]));
    }
    EXPECT_EQ(ProfileValue(Recent, "File1"), Bytes(docs[2]));
    EXPECT_EQ(ProfileValue(Recent, "File2"), Bytes(docs[4]));
    EXPECT_EQ(ProfileValue(Recent, "File3"), Bytes(docs[3]));
    EXPECT_EQ(ProfileValue(Recent, "File4"), Bytes(docs[1]));
}

// The preview count passes through unchanged when it is not 0; otherwise
// (0, missing, not a number) it is not written, and what was there stays.
TEST_F(StartupProfile, PreviewPagesPassesThroughWhenNotZero)
{
    struct Case {
        const char* stored;  // nullptr: no value
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {"3", std::string("3")},
        {"0", std::string("0")},
        {nullptr, std::nullopt},
        {"three", std::string("three")},
        {"4294967295", std::string("4294967295")},
    };
    for (const Case& c : cases) {
        RemoveProfile();
        if (c.stored)
            WriteProfile(QByteArray("[Settings]\nPreviewPages=") + c.stored + "\n");
        { AppHarness h; }
        EXPECT_EQ(ProfileValue("Settings", "PreviewPages"), c.after)
            << (c.stored ? c.stored : "(none)");
    }
}

// A damaged profile reads as far as it can, without a message; exit keeps
// the user's other settings in it.
TEST_F(StartupProfile, CorruptProfileKeepsOtherSettings)
{
    WriteProfile(QByteArray("\x01\x02garbage without equals\n[Recent%20File%20List\n"
                            "File1=@Variant(\\0\\0\\0\\x7f\\0\\0)\n"
                            "[Other]\nkeep=this\n[Settings]\nPreviewPages=@Point(1 2)\n",
                            -1));
    const QString doc = MakeDocument(QStringLiteral("doc"));
    // The profile's troubles must pass without a message.
    const modal::BoxWatch watch;
    {
        AppHarness h;
        ASSERT_NE(h.Frame(), nullptr);
        // Values of the wrong kind read as the defaults.
        EXPECT_EQ(h.App().m_nNumPreviewPages, 0u);
        EXPECT_EQ((*h.App().GetRecentFileList())[0], "");
        ASSERT_TRUE(OpenThroughDialog(h, doc));
    }
    EXPECT_EQ(watch.Texts(), QStringList());
    EXPECT_EQ(ProfileValue("Other", "keep"), std::string("this"));
    EXPECT_EQ(ProfileValue(Recent, "File1"), Bytes(doc));
}

// A profile that cannot be written (its folder's name is taken by a file) is
// skipped without a message; the program runs and ends as usual, and the
// file in the way is left alone.
TEST_F(StartupProfile, UnwritableProfileIsSkippedSilently)
{
    {
        QFile blocker(CompanyFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }
    const QString doc = MakeDocument(QStringLiteral("doc"));
    // The profile's troubles must pass without a message.
    const modal::BoxWatch watch;
    {
        AppHarness h;
        ASSERT_NE(h.Frame(), nullptr);
        ASSERT_TRUE(OpenThroughDialog(h, doc));
        EXPECT_EQ(h.App().ExitInstance(), 0);
    }
    EXPECT_EQ(watch.Texts(), QStringList());
    EXPECT_TRUE(QFileInfo(CompanyFolder()).isFile());
    EXPECT_EQ(ReadFile(CompanyFolder()), QByteArray("not a folder"));
}
