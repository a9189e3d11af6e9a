#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <filesystem>

#include "platform/framework/FileErrors.h"
#include "platform/framework/FilePath.h"
#include "platform/FrameworkIds.h"
#include "platform/text/ShiftJis.h"

// Each reason the system gives maps to its own message; anything without one
// falls back to the open or save failure that was asked for.
TEST(FileErrors, ReasonsMapToTheirPrompts)
{
    struct Case {
        int error;
        UINT generic;
        UINT expected;
    };
    const Case cases[] = {
        {ENOENT, AFX_IDP_FAILED_TO_OPEN_DOC, AFX_IDP_FILE_NOT_FOUND},
        {ENOTDIR, AFX_IDP_FAILED_TO_OPEN_DOC, AFX_IDP_FILE_NOT_FOUND},
        {EACCES, AFX_IDP_FAILED_TO_OPEN_DOC, AFX_IDP_FILE_ACCESS_DENIED},
        {EROFS, AFX_IDP_FAILED_TO_SAVE_DOC, AFX_IDP_FILE_ACCESS_DENIED},
        {EISDIR, AFX_IDP_FAILED_TO_OPEN_DOC, AFX_IDP_FILE_IS_DIRECTORY},
        {ENOSPC, AFX_IDP_FAILED_TO_SAVE_DOC, AFX_IDP_FILE_DISKFULL},
        {EIO, AFX_IDP_FAILED_TO_OPEN_DOC, AFX_IDP_FILE_READ_ERROR},
        {EIO, AFX_IDP_FAILED_TO_SAVE_DOC, AFX_IDP_FILE_WRITE_ERROR},
        {ENXIO, AFX_IDP_FAILED_TO_OPEN_DOC, AFX_IDP_FAILED_TO_OPEN_DOC},
        {ENXIO, AFX_IDP_FAILED_TO_SAVE_DOC, AFX_IDP_FAILED_TO_SAVE_DOC},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileErrorPrompt(c.error, c.generic), c.expected) << "errno " << c.error;
}

// The file's name takes the place of %1, decoded from the file system's
// UTF-8; characters CP932 cannot hold become '?' rather than mojibake.
TEST(FileErrors, TextNamesTheFile)
{
    EXPECT_EQ(DecodeShiftJis(FileErrorText(AFX_IDP_FILE_NOT_FOUND, "/tmp/ﾃｽﾄ.txt")),
              QString::fromUtf8("/tmp/ﾃｽﾄ.txt が見つかりません。"));
    EXPECT_EQ(DecodeShiftJis(FileErrorText(AFX_IDP_FILE_IS_DIRECTORY, "/tmp/café")),
              QString::fromUtf8("/tmp/caf? はﾃﾞｨﾚｸﾄﾘです。ﾌｧｲﾙとして開くことはできません。"));
    EXPECT_EQ(DecodeShiftJis(FileErrorText(AFX_IDP_FAILED_TO_OPEN_DOC, "/tmp/x")),
              QString::fromUtf8("ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"));
}

namespace {

// Runs part of a test in a current folder that is deleted meanwhile, and
// comes back to the test's own folder after it.
class InDeletedFolder {
public:
    InDeletedFolder() : m_back(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        m_folder = m_dir.path().toStdString() + "/gone";
        m_ok = m_back >= 0 && ::mkdir(m_folder.c_str(), 0700) == 0 &&
               ::chdir(m_folder.c_str()) == 0 && ::rmdir(m_folder.c_str()) == 0;
    }
    ~InDeletedFolder()
    {
        if (m_back >= 0) {
            [[maybe_unused]] const int back = ::fchdir(m_back);
            ::close(m_back);
        }
    }
    InDeletedFolder(const InDeletedFolder&) = delete;
    InDeletedFolder& operator=(const InDeletedFolder&) = delete;

    bool Ok() const { return m_ok; }
    const std::string& Folder() const { return m_folder; }

private:
    QTemporaryDir m_dir;
    int m_back;
    std::string m_folder;
    bool m_ok = false;
};

}  // namespace

// Guards against a message that names a file only by a relative name (the
// save dialog's "./無題" where the current folder has been deleted): the
// user is shown the full path that was tried, also for a folder that is gone.
TEST(FileErrors, TextNamesARelativeFileByItsFullPath)
{
    // In UTF-8, to read in a failure.
    const auto shown = [](const std::string& path) {
        return DecodeShiftJis(FileErrorText(AFX_IDP_FILE_NOT_FOUND, path)).toStdString();
    };
    const std::string here = std::filesystem::current_path().native();
    EXPECT_EQ(shown("./sub/../doc"), here + "/doc が見つかりません。");

    const InDeletedFolder gone;
    ASSERT_TRUE(gone.Ok());
    EXPECT_EQ(shown("./無題"), gone.Folder() + "/無題 が見つかりません。");
    EXPECT_EQ(AfxFullPath("doc"), gone.Folder() + "/doc");
}
