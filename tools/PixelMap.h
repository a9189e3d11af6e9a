#pragma once

#include "tools/IndexedImage.h"

#include <cstdint>
#include <span>
#include <string_view>

// Pictures drawn as text: one string a row, one character a pixel.
struct MapSymbol {
    char symbol = ' ';
    std::uint8_t index = 0;
};

// Every row must be as long as the first and every character in the legend;
// a map that breaks either is a typing error and throws.
IndexedImage PaintMap(std::span<const std::string_view> rows, std::span<const MapSymbol> legend);
