#pragma once

// What a frame takes from its resource id and its style: the caption, the
// menu bar, the accelerator keys and the window system's frame decorations.

#include <string>

#include "platform/WinTypes.h"
#include "platform/framework/FrameCommandRoute.h"

class CFrameWnd;

// The first field of the frame's template string (the window title).
std::string FrameTitleFromResource(UINT nIDResource);

// Sizing, maximising and minimising as the style allows them.
void ApplyFrameStyle(CFrameWnd& frame, DWORD style);

// The frame's commands as its menu bar and keys reach them: through its
// route while its window lives.
FrameCommandRoute CommandRouteOf(CFrameWnd& frame);

// The menu bar and the accelerator table of the resource id.
void AttachFrameMenuAndKeys(CFrameWnd& frame, UINT nIDResource);
