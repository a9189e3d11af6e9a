#pragma once

// A frame's menu bar, built from a menu resource. Platform-internal.

#include "platform/ResourceTypes.h"
#include "platform/framework/FrameCommandRoute.h"

class QMenuBar;
class WindowWidget;

// The bar with the resource's popups and items: the texts with their
// mnemonics, the part after a tab shown as the item's shortcut label (the key
// itself is the accelerator table's, so the item never becomes a second
// shortcut), each item's command id as its data. Opening a popup asks the
// frame's commands, item by item, whether the command is enabled; choosing an
// item routes its command once the menu has closed.
QMenuBar* BuildFrameMenuBar(WindowWidget& frame, const MenuResource& menu,
                            const FrameCommandRoute& commands);
