#pragma once

// The program's resource tables, which the program hands to the layer.

#include <span>

#include "platform/ResourceData.h"

// The string table in two blocks: the program's own texts (ids below 61184)
// and the rows of the framework's block that this program can show.
extern const std::span<const StringResource> ProgramStrings;
extern const std::span<const StringResource> FrameworkStrings;

extern const std::span<const MenuResource> MenuResources;
extern const std::span<const AcceleratorResource> AcceleratorResources;
extern const std::span<const DialogResource> DialogResources;
extern const VersionResource VersionBlock;

// All of them together. The blocks are constant-initialised, so this may be
// called before main().
ResourceTables ProgramResourceTables();
