#pragma once

#include <string_view>

#include "platform/WinTypes.h"

// The framework's message box: captioned with the application's title, modal
// to the main window, which takes no input while it is open. A type that names
// no icon gets the exclamation mark. The text shows in the user's language
// (Translation.h). Returns the button pressed (IDOK, ...).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with a text from the string table.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = 0);

// For the layer's start-up, where the program runs without a display to show
// a box on: from now on a box's text goes to standard output, one line, and
// the box answers at once as closed (OK, or Cancel or No where it has them).
// The line goes out through write, which start-up gives so that it never
// waits for a reader, as none of the program's messages do.
void AnswerMessageBoxesOnStandardOutput(bool (*write)(std::string_view line));
