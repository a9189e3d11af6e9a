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

std::string FileErrorText(UINT nPrompt, const std::string& path)
{
    QString text = LoadResourceText(nPrompt);
    // The name is shown as the file system spells it; what CP932 cannot
    // hold becomes '?', as in every other text of the program.
    text.replace(QLatin1String("%1"),
                 QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size()))));
    return EncodeShiftJis(text);
}

void ReportFileError(const std::string& path, int error, UINT nGenericPrompt)
{
    // Without a name there is nothing to name in a specific reason.
    const UINT prompt = path.empty() ? nGenericPrompt : FileErrorPrompt(error, nGenericPrompt);
    const std::string text = FileErrorText(prompt, path);
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
}
