#include <gtest/gtest.h>

#include "tests/support/FifoGuard.h"
#include "tests/support/FolderFixture.h"
#include "tests/support/Unprivileged.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/framework/DocumentFiles.h"

namespace {

class DocumentFilesTest : public FolderFixture {};

}  // namespace

// Opening reads nothing and tells a missing file and a directory apart from
// a file that opens; a directory would otherwise "open" on Linux.
TEST_F(DocumentFilesTest, ProbeTellsFilesFromMissingNamesAndDirectories)
{
    EXPECT_EQ(ProbeFileForReading(MakeFile("full", "content")), 0);
    EXPECT_EQ(ProbeFileForReading(MakeFile("empty", "")), 0);
    EXPECT_EQ(ProbeFileForReading(PathOf("missing")), ENOENT);
    EXPECT_EQ(ProbeFileForReading(PathOf("missing/below")), ENOENT);
    EXPECT_EQ(ProbeFileForReading(m_dir.path().toStdString()), EISDIR);
    EXPECT_EQ(ProbeFileForReading(""), ENOENT);
}

// A file the user may not read is refused with the reason.
TEST_F(DocumentFilesTest, ProbeRefusesAnUnreadableFile)
{
    RunUnprivileged(m_dir.path().toStdString(),
                    [&] { EXPECT_EQ(ProbeFileForReading(MakeFile("secret", "x", 0200)), EACCES); });
}

// A FIFO without a writer must not hold up the program: opening it for
// reading would otherwise wait for a writer forever.
TEST_F(DocumentFilesTest, ProbeOfAFifoReturnsAtOnce)
{
    const std::string fifo = PathOf("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int result = -1;
    EXPECT_TRUE(ReturnsWithoutWaitingOnFifo(fifo, O_WRONLY,
                                            [&] { result = ProbeFileForReading(fifo); }));
    EXPECT_EQ(result, 0);
}

// Saving creates a zero-byte file, leaves an empty one as it is, and empties
// one with content only when it is the very file the user agreed to replace:
// another file that took the name is EEXIST and keeps every byte.
TEST_F(DocumentFilesTest, CreateMakesOrEmptiesOnlyTheAgreedFile)
{
    const std::string fresh = PathOf("fresh");
    EXPECT_EQ(CreateEmptyFile(fresh), 0);
    EXPECT_EQ(SizeOf(fresh), 0);
    EXPECT_EQ(CreateEmptyFile(MakeFile("empty", "")), 0);
    EXPECT_EQ(SizeOf(PathOf("empty")), 0);

    const std::string old = MakeFile("old", "twelve bytes");
    EXPECT_EQ(CreateEmptyFile(old), EEXIST);
    EXPECT_EQ(SizeOf(old), 12);
    const std::optional<FileIdentity> agreed = RegularFileAt(old);
    ASSERT_TRUE(agreed);
    // The name now stands for another file: the agreement was not about it.
    const std::string newcomer = MakeFile("newcomer", "other content");
    ASSERT_EQ(::rename(newcomer.c_str(), old.c_str()), 0);
    EXPECT_EQ(CreateEmptyFile(old, agreed), EEXIST);
    EXPECT_EQ(SizeOf(old), 13);
    const std::optional<FileIdentity> nowAgreed = RegularFileAt(old);
    EXPECT_EQ(CreateEmptyFile(old, nowAgreed), 0);
    EXPECT_EQ(SizeOf(old), 0);
}

// A link at the chosen name, dangling or not, is never written through, even
// when the file it points to is the one agreed to: nothing is created at its
// far end and nothing there is emptied.
TEST_F(DocumentFilesTest, CreateWritesNothingThroughALink)
{
    const std::string target = PathOf("elsewhere");
    const std::string link = PathOf("link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(CreateEmptyFile(link), ELOOP);
    EXPECT_EQ(SizeOf(target), -1);

    MakeFile("elsewhere", "57 bytes, say");
    EXPECT_EQ(CreateEmptyFile(link, RegularFileAt(target)), ELOOP);
    EXPECT_EQ(SizeOf(target), 13);
    EXPECT_FALSE(RegularFileAt(link));
}

// Failures come back as their reason, and a FIFO without a reader is one of
// them instead of a hang.
TEST_F(DocumentFilesTest, CreateReportsWhyItFailed)
{
    EXPECT_EQ(CreateEmptyFile(PathOf("no-such-folder/file")), ENOENT);
    EXPECT_EQ(CreateEmptyFile(m_dir.path().toStdString()), EISDIR);
    EXPECT_EQ(CreateEmptyFile(""), ENOENT);

    const std::string fifo = PathOf("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int result = 0;
    EXPECT_TRUE(
        ReturnsWithoutWaitingOnFifo(fifo, O_RDONLY, [&] { result = CreateEmptyFile(fifo); }));
    EXPECT_EQ(result, ENXIO);
}

// Save may rewrite only an empty, writable file without asking; anything
// else (gone, read-only, holding content) must go through the dialog and is
// left as it was, and what cannot be written says why.
TEST_F(DocumentFilesTest, SaveOverEmptyFileRewritesOnlyAnEmptyFile)
{
    struct Case {
        std::string path;
        SaveTarget target;
        int error;
        off_t sizeAfter;
    };
    MakeFile("empty-target", "");
    EXPECT_EQ(::symlink(PathOf("empty-target").c_str(), PathOf("link-to-empty").c_str()), 0);
    const Case cases[] = {
        {MakeFile("empty", ""), SaveTarget::Saved, 0, 0},
        {MakeFile("full", "content"), SaveTarget::HasContent, 0, 7},
        {PathOf("missing"), SaveTarget::Missing, 0, -1},
        {PathOf("missing/below"), SaveTarget::Missing, 0, -1},
        {"", SaveTarget::Missing, 0, -1},
        // Marked read-only: no write bit, which also holds for the superuser.
        {MakeFile("locked", "", 0444), SaveTarget::ReadOnly, 0, 0},
        {MakeFile("locked-full", "x", 0444), SaveTarget::ReadOnly, 0, 1},
        {m_dir.path().toStdString(), SaveTarget::Failed, EISDIR, SizeOf(m_dir.path().toStdString())},
        // A link is not followed, not even to an empty file: Save asks.
        {PathOf("link-to-empty"), SaveTarget::Missing, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int error = -1;
        EXPECT_EQ(SaveOverEmptyFile(c.path, &error), c.target);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(SizeOf(c.path), c.sizeAfter);
    }

    const std::string fifo = PathOf("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int error = 0;
    SaveTarget target = SaveTarget::Saved;
    EXPECT_TRUE(ReturnsWithoutWaitingOnFifo(fifo, O_RDONLY,
                                            [&] { target = SaveOverEmptyFile(fifo, &error); }));
    EXPECT_EQ(target, SaveTarget::Failed);
    EXPECT_EQ(error, ENXIO);
}

// A file the user may not write is read-only to Save, though it has a write
// bit (for its group).
TEST_F(DocumentFilesTest, SaveOverAFileWeMayNotWriteIsReadOnly)
{
    RunUnprivileged(m_dir.path().toStdString(), [&] {
        int error = -1;
        EXPECT_EQ(SaveOverEmptyFile(MakeFile("group-writable", "", 0464), &error),
                  SaveTarget::ReadOnly);
        EXPECT_EQ(error, 0);
    });
}
