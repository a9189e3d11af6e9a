#pragma once

// The program's resource tables, as the layer finds them by number.

#include <span>

#include "platform/ResourceTypes.h"

// The string table in two blocks: the program's own texts (ids below 61184)
// and the rows of the framework's block that this program can show.
extern const std::span<const StringResource> ProgramStrings;
extern const std::span<const StringResource> FrameworkStrings;

extern const std::span<const MenuResource> MenuResources;
extern const std::span<const AcceleratorResource> AcceleratorResources;
extern const std::span<const DialogResource> DialogResources;
extern const VersionResource VersionBlock;
