#pragma once

// The framework's file-error message: why a document file could not be opened
// or saved, naming the file.

#include <string>

#include "platform/WinTypes.h"

// The prompt for an errno value: the specific reason where there is one, else
// nGenericPrompt (the open or save failure).
UINT FileErrorPrompt(int error, UINT nGenericPrompt);

// The prompt's text with the file's name for %1, as CP932; a relative name is
// given as its full path.
std::string FileErrorText(UINT nPrompt, const std::string& path);

// Shows the message in the framework's message box.
void ReportFileError(const std::string& path, int error, UINT nGenericPrompt);
