#pragma once

// Window classes: the attributes a window takes from the class it was created
// with (class styles, background, icon), registered under a name.

#include <string>

#include "platform/WinTypes.h"

struct WindowClassInfo {
    UINT style = 0;
    int background = 0;  // a COLOR_* index plus one, 0 for no background
    UINT iconId = 0;     // icon group, 0 for none
};

// Registers the attributes under a name made from them and returns that name;
// the same attributes always give the same name.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, int background = 0, UINT iconId = 0);

// The attributes registered under a name, or nullptr.
const WindowClassInfo* FindWindowClass(LPCSTR name);
