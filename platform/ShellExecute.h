#pragma once

// Opening a document with the desktop's own handler for its type. No toolkit
// header may be included here: app/ includes this.

#include "platform/WinTypes.h"

class CWnd;

// Results of 32 or less are failures; these are the ones the layer gives.
inline constexpr INT_PTR ERROR_FILE_NOT_FOUND = 2;
inline constexpr INT_PTR ERROR_PATH_NOT_FOUND = 3;
inline constexpr INT_PTR ERROR_ACCESS_DENIED = 5;
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;

// With the verb "open" (or none), opens file (CP932) with the handler the
// desktop has for it. A relative name is taken from dir, or from the current
// directory when dir is null or empty. The file must exist and be readable;
// it is handed to the handler as a file URL, never through a shell, so
// parameters are not passed on and the handler decides how its window shows.
// Returns a value above 32 when the handler was started.
INT_PTR ShellExecuteA(CWnd* owner, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir,
                      int nShowCmd);
