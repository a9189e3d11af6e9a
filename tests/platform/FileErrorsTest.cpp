#include <gtest/gtest.h>

#include <cerrno>

#include "platform/FileErrors.h"
#include "platform/FrameworkIds.h"
#include "platform/ShiftJis.h"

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
