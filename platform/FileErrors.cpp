#include "platform/FileErrors.h"

#include <cerrno>

#include <QFile>
#include <QString>

#include "platform/FrameworkIds.h"
#include "platform/MessageBox.h"
#include "platform/ResourceText.h"
#include "platform/ShiftJis.h"

UINT FileErrorPrompt(int error, UINT nGenericPrompt)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return AFX_IDP_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return AFX_IDP_FILE_ACCESS_DENIED;
    case EISDIR:
        return AFX_IDP_FILE_IS_DIRECTORY;
    case ENOSPC:
    case EDQUOT:
        return AFX_IDP_FILE_DISKFULL;
    case EIO:
        return nGenericPrompt == AFX_IDP_FAILED_TO_SAVE_DOC ? AFX_IDP_FILE_WRITE_ERROR
                                                            : AFX_IDP_FILE_READ_ERROR;
    default:
        return nGenericPrompt;
    }
}

namespace {

// The name as the file system spells it, with '?' for each character that
// CP932 cannot hold, as the ANSI code page shows them. The encoder's own
// stand-in for such characters is a byte pair that decodes to nothing useful.
QString NameForMessage(const std::string& path)
{
    const QString name =
        QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
    QString shown;
    for (const char32_t c : name.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        shown += DecodeShiftJis(EncodeShiftJis(one)) == one ? one : QStringLiteral("?");
    }
    return shown;
}

}  // namespace

std::string FileErrorText(UINT nPrompt, const std::string& path)
{
    QString text = LoadResourceText(nPrompt);
    text.replace(QLatin1String("%1"), NameForMessage(path));
    return EncodeShiftJis(text);
}

void ReportFileError(const std::string& path, int error, UINT nGenericPrompt)
{
    // Without a name there is nothing to name in a specific reason.
    const UINT prompt = path.empty() ? nGenericPrompt : FileErrorPrompt(error, nGenericPrompt);
    const std::string text = FileErrorText(prompt, path);
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
}
