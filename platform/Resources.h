#pragma once

// The program's resources, looked up by number. No toolkit header may be
// included here: app/ includes this.

#include <string>

#include "platform/ResourceTypes.h"
#include "platform/WinTypes.h"

// The text of string id, converted to CP932 as the ANSI code page would
// convert it. False, and cp932 emptied, when the table has no such id.
bool LoadResourceString(UINT id, std::string& cp932);

// The stored row, for the layer's own use where a text is shown decoded;
// nullptr when the table has no such id.
const StringResource* FindStringResource(UINT id);

// nullptr when the program has no such resource.
const MenuResource* FindMenuResource(UINT id);
const AcceleratorResource* FindAcceleratorResource(UINT id);
const DialogResource* FindDialogResource(UINT id);

const VersionResource& ProgramVersion();
