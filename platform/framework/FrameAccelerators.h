#pragma once

// A frame's accelerator keys. Platform-internal.

#include "platform/ResourceTypes.h"

class CFrameWnd;

// Each entry's key becomes its command, routed through the frame, while the
// frame's window is the active one: not while one of its menus is open or a
// modal box is in front. Held keys repeat the command.
void InstallFrameAccelerators(CFrameWnd& frame, const AcceleratorResource& table);
