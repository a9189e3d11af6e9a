#pragma once

#include "tools/Dib.h"
#include "tools/IconImage.h"

// An icon file of 16-colour images, in the order given, all sharing one palette.
Bytes EncodeIco(const std::vector<IconImage>& images, const Palette& palette);
