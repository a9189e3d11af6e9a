#pragma once

#include "tools/Dib.h"

// A whole picture file: file header, info header, the full palette for the
// depth, the pixels.
Bytes EncodeBmp(const IndexedImage& image, const Palette& palette, int bitsPerPixel);
