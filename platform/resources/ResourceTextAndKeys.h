#pragma once

// Resource texts and keys in the toolkit's terms, for the layer's menus,
// captions and dialogs, which show the texts decoded. Platform-internal: it
// names Qt types.

#include <string_view>

#include <QKeySequence>
#include <QString>

#include "platform/ResourceData.h"
#include "platform/WinTypes.h"

// The stored Unicode text of string id in the user's language; empty when the
// table has no such id.
QString LoadResourceText(UINT id);

// A text stored in any other resource (menu items, dialog captions, controls),
// in the user's language.
QString ResourceQString(std::u16string_view text);

// The key of a virtual-key entry with its modifiers; an empty sequence for a
// character entry or a key without a counterpart.
QKeySequence AcceleratorKeySequence(const AcceleratorEntry& entry);
