#pragma once

// The framework's open and save-as dialogs.

#include <optional>
#include <string>
#include <vector>

#include "platform/base/FileIdentity.h"
#include "platform/WinTypes.h"

struct FileDialogFilter {
    std::string text;     // CP932, shown as it stands
    std::string pattern;  // what it matches: "*" for every file, "*.ext"
};

struct FileDialogRequest {
    UINT titleId = 0;  // string id of the caption
    bool open = true;  // open an existing file, or choose a name to save under
    std::vector<FileDialogFilter> filters{};
    // Added to a name typed without one when saving; empty adds nothing.
    std::string defaultExtension{};
};

// Runs the dialog modal to the main window. fileName comes in as the name to
// propose (a path or a bare title, bytes) and goes out as the chosen file's
// path (file-system bytes). False, and fileName untouched, when cancelled.
//
// Open accepts only a file that exists. Save asks before an existing file is
// chosen for replacing. The toolkit's own dialog is used, never the desktop's,
// so that behaviour is the same everywhere.
//
// When saving, *asked (if given) comes out as the regular file the chosen
// name held when the dialog looked, before it asked whether to replace it:
// the file the user's yes was about, whatever the name stands for later.
bool PromptForFileName(std::string& fileName, const FileDialogRequest& request,
                       std::optional<FileIdentity>* asked = nullptr);
