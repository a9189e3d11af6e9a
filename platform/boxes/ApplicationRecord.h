#pragma once

// What the boxes and the ending on a signal take from the application: the
// title a box carries as its caption and the main window it is modal to. The
// application object fills it in when it is made; what reads it lies below
// the framework classes and never reaches up into them.

#include <string>

class CWnd;

struct ApplicationRecord {
    const std::string* title = nullptr;      // CP932 bytes, the application's own
    CWnd* const* mainWindow = nullptr;       // as the application sets it, at any time
};

// Replaces the record; an empty one says there is no application object.
void SetApplicationRecord(const ApplicationRecord& record);

std::string ApplicationTitle();
CWnd* ApplicationMainWindow();
