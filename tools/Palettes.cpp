#include "tools/Palettes.h"

#include <array>

Palette TrackPalette()
{
    // The top level is full intensity rather than 224, so that pure red,
    // green and white are in the table.
    constexpr std::array<std::uint8_t, 8> redGreenLevels = {0, 32, 64, 96, 128, 160, 192, 255};
    constexpr std::array<std::uint8_t, 4> blueLevels = {0, 64, 128, 255};
    Palette palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({redGreenLevels[i / 32], redGreenLevels[(i / 4) % 8], blueLevels[i % 4]});
    return palette;
}

Palette StandardPalette()
{
    return {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
}
