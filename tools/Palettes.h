#pragma once

#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

using Palette = std::vector<Rgb>;

// The track's 256 entries: 3 bits of red, 3 of green, 2 of blue.
Palette TrackPalette();

// The entries of the track palette that the track uses.
namespace TrackColour {
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t Green = 28;
inline constexpr std::uint8_t Grey = 146;
inline constexpr std::uint8_t Red = 224;
inline constexpr std::uint8_t White = 255;
}

// The 16 colours every display shows unchanged, in their usual order; the
// cars and the icons use it.
Palette StandardPalette();

namespace StandardColour {
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t DarkRed = 1;
inline constexpr std::uint8_t DarkGreen = 2;
inline constexpr std::uint8_t Olive = 3;
inline constexpr std::uint8_t Navy = 4;
inline constexpr std::uint8_t Purple = 5;
inline constexpr std::uint8_t Teal = 6;
inline constexpr std::uint8_t Silver = 7;
inline constexpr std::uint8_t Grey = 8;
inline constexpr std::uint8_t Red = 9;
inline constexpr std::uint8_t Green = 10;
inline constexpr std::uint8_t Yellow = 11;
inline constexpr std::uint8_t Blue = 12;
inline constexpr std::uint8_t Magenta = 13;
inline constexpr std::uint8_t Cyan = 14;
inline constexpr std::uint8_t White = 15;
}
