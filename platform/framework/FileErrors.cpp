#include "platform/framework/FileErrors.h"

#include <cerrno>

#include <QString>

#include "platform/framework/FilePath.h"
#include "platform/FrameworkIds.h"
#include "platform/MessageBox.h"
#include "platform/resources/ResourceText.h"
#include "platform/text/ShiftJis.h"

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
    // The name as the file system spells it, '?' where CP932 has no character.
    // A relative name (a save dialog's "./name" in a folder that is gone, say)
    // is shown as the full path that was tried, so the user sees where.
    const std::string shown = path.empty() || path.starts_with('/') ? path : AfxFullPath(path);
    QString text = LoadResourceText(nPrompt);
    text.replace(QLatin1String("%1"), DecodeShiftJis(AfxTextFromFileName(shown)));
    return EncodeShiftJis(text);
}

void ReportFileError(const std::string& path, int error, UINT nGenericPrompt)
{
    // Without a name there is nothing to name in a specific reason.
    const UINT prompt = path.empty() ? nGenericPrompt : FileErrorPrompt(error, nGenericPrompt);
    const std::string text = FileErrorText(prompt, path);
    AfxMessageBox(text.c_str(), MB_ICONEXCLAMATION);
}
