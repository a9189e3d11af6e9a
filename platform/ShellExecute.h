#pragma once

// Opening a document with the desktop's own handler for its type. No toolkit
// header may be included here: app/ includes this.

#include "platform/WinTypes.h"

class CWnd;

// Results of 32 or less are failures; these are the ones the layer gives:
// no such file, no such folder, a file that cannot be read, and a file that
// is there but that no program could be started to open.
inline constexpr INT_PTR ERROR_FILE_NOT_FOUND = 2;
inline constexpr INT_PTR ERROR_PATH_NOT_FOUND = 3;
inline constexpr INT_PTR ERROR_ACCESS_DENIED = 5;
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;

// With the verb "open" (or none), opens file (CP932) with the handler the
// desktop has for it: the desktop's opener, xdg-open, started as the
// program's own child with the file's URL, never through a shell, so
// parameters are not passed on and the handler decides how its window shows.
//
// A relative name is taken from dir; without a dir, from the current
// directory, or, where the current directory has nothing under that name,
// from the data folder installed with the program (share/ and the program's
// command, beside the executable's bin folder, whatever the prefix). The file must exist and
// be readable.
//
// Returns a value above 32 when the opener was started. The opener may take
// its time, or wait for the browser it starts, so its verdict comes later:
// when it ends in failure, the owner window (if it still exists) is sent
// WM_SHELLEXECUTEFAILED with the failure's code (as above) in wParam, once:
// ERROR_FILE_NOT_FOUND when the file went meanwhile, SE_ERR_NOASSOC when
// nothing could open it. An opener that ends well, or still runs, has
// succeeded. What the opener says goes to standard error only when it fails,
// and then only its last line, which says why.
INT_PTR ShellExecuteA(CWnd* owner, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir,
                      int nShowCmd);

// Sent to the owner of a ShellExecuteA whose opener ended in failure.
inline constexpr UINT WM_SHELLEXECUTEFAILED = 0x0379;
