#pragma once

// The program's resources, looked up by number in the tables the program
// hands over at start-up.

#include <string>

#include "platform/ResourceData.h"
#include "platform/WinTypes.h"

// The program's tables, from now on; it calls this before it needs any
// resource (its application object does, when it is made).
void AfxSetResourceTables(const ResourceTables& tables);

// The text of string id in the user's language (TextLanguage.h), converted
// to CP932 as the ANSI code page would convert it. False, and cp932 emptied, when the table has no such id.
bool LoadResourceString(UINT id, std::string& cp932);

// The stored row, for the layer's own use where a text is shown decoded;
// nullptr when the table has no such id.
const StringResource* FindStringResource(UINT id);

// nullptr when the program has no such resource.
const MenuResource* FindMenuResource(UINT id);
const AcceleratorResource* FindAcceleratorResource(UINT id);
const DialogResource* FindDialogResource(UINT id);

const VersionResource& ProgramVersion();
