#pragma once

// A frame's accelerator keys. Platform-internal.

#include "platform/ResourceTypes.h"
#include "platform/framework/FrameCommandRoute.h"

class WindowWidget;

// Each entry's key becomes its command, routed through the frame's commands,
// while the frame's window is the active one: not while one of its menus is open or a
// modal box is in front. Held keys repeat the command.
void InstallFrameAccelerators(WindowWidget& frame, const AcceleratorResource& table,
                              const FrameCommandRoute& commands);
