#include "platform/ShellExecute.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstring>

#include "platform/ShiftJis.h"

namespace {

// Callers only compare the result with 32.
constexpr INT_PTR Launched = 33;

bool IsEmpty(LPCSTR text) { return !text || !*text; }

}  // namespace

INT_PTR ShellExecuteA(CWnd*, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR dir, int)
{
    if (!IsEmpty(verb) && std::strcmp(verb, "open") != 0)
        return SE_ERR_NOASSOC;
    if (IsEmpty(file))
        return ERROR_FILE_NOT_FOUND;

    const QDir base(IsEmpty(dir) ? QDir::currentPath() : DecodeShiftJis(dir));
    const QFileInfo info(base.absoluteFilePath(DecodeShiftJis(file)));
    if (!info.exists())
        return info.absoluteDir().exists() ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    if (!info.isReadable())
        return ERROR_ACCESS_DENIED;

    // The handler may still fail after it has started; that is its own to report.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath()))))
        return SE_ERR_NOASSOC;
    return Launched;
}
