/*
 * Draws the document icon at two sizes from text pictures, one character to a pixel. One legend
 * turns the letters of both sheets into entries of the standard 16-colour palette, and
 * PaintIconMap makes the colours and the transparency mask from the same characters.
 */
#include "tools/DocumentIcon.h"

#include "tools/Palettes.h"

#include <array>

namespace {

// k outline, w paper, s the back of the folded corner, r the heading, g the
// ruled lines.
constexpr std::array<std::string_view, 32> LargeSheet = {
    "................................",
    ".....kkkkkkkkkkkkkkkkk..........",
    ".....kwwwwwwwwwwwwwwwkk.........",
    ".....kwwrwwrrwwwrrwwwksk........",
    ".....kwrwrwrwrwrwwwwwkssk.......",
    ".....kwrrrwrrwwrwwwwwksssk......",
    ".....kwrwrwrwrwrwwwwwkssssk.....",
    ".....kwrwrwrrwwwrrwwwkkkkkk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwggggggggggggggggggwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwggggggggggggggggggwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwggggggggggggggggggwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwggggggggggggggggggwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwggggggggggggggggggwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwggggggggggggggggggwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kkkkkkkkkkkkkkkkkkkkkk.....",
    "................................",
};

// At this size the heading is one row and the fold a single pixel. The array has 16 places, so a
// row left out would leave an empty string at the end, which PaintMap rejects because its length
// differs from the first row's.
constexpr std::array<std::string_view, 16> SmallSheet = {
    "..kkkkkkkkk.....",
    "..kwwwwwwwkk....",
    "..kwrrwrrwksk...",
    "..kwwwwwwwkkkk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggggwk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggggwk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggggwk..",
    "..kwwwwwwwwwwk..",
    "..kwggggggggwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kwwwwwwwwwwk..",
    "..kkkkkkkkkkkk..",
};

// There is no entry for '.', since PaintIconMap adds it; one listed here would be found first and
// give transparent pixels its colour instead of 0.
constexpr std::array<MapSymbol, 5> Legend = {{
    {'k', StandardColour::Black},
    {'w', StandardColour::White},
    {'s', StandardColour::Silver},
    {'r', StandardColour::Red},
    {'g', StandardColour::DarkGreen},
}};

}

std::vector<IconImage> DrawDocumentIcon()
{
    return {PaintIconMap(LargeSheet, Legend), PaintIconMap(SmallSheet, Legend)};
}
