#pragma once

#include "tools/IndexedImage.h"
#include "tools/PixelMap.h"

#include <span>
#include <string_view>

// One image of an icon: its colours and its mask, where 1 lets the screen show
// through. Transparent pixels keep colour 0, so that they neither tint nor
// invert what lies behind them.
struct IconImage {
    IndexedImage colours;
    IndexedImage mask;
};

// As PaintMap, with '.' for a transparent pixel.
IconImage PaintIconMap(std::span<const std::string_view> rows, std::span<const MapSymbol> legend);
