#pragma once

// How a frame's menu bar and accelerator keys reach its commands, handed down
// by the frame so that they need not know it: routing a command, and asking
// whether it is enabled. Either may be called after the frame's window has
// gone, and then does nothing (or answers no).

#include <functional>

#include "platform/WinTypes.h"

struct FrameCommandRoute {
    std::function<void(UINT)> route;
    std::function<bool(UINT)> enabled;
};
