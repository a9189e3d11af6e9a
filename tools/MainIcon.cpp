/*
 * Draws the program's icon as two different text pictures, a car and a set of lettered blocks.
 * Both go through one legend into the standard 16-colour palette, and PaintIconMap takes the mask
 * from the same characters, so a shape's outline is changed by editing its dots alone.
 */
#include "tools/MainIcon.h"

#include "tools/Palettes.h"

#include <array>

namespace {

// The car from above, pointing right, symmetric about the middle: rear and
// front wings at the ends, the body over the whole width between the wheels,
// its nose tapering towards the front wing.
constexpr std::array<std::string_view, 32> Car = {
    "....kkkkkkkk.........kkkkkkk....",
    "....kkkkkkkk.........kkkkkkk....",
    "....kkkkkkkk.........kkkkkkk....",
    "bbb.kkkkkkkk.........kkkkkkk.bbb",
    "bbb.kkkkkkkk.........kkkkkkk.bbb",
    "bbb.kkkkkkkk.........kkkkkkk.bbb",
    "bbb.kkkkkkkk.........kkkkkkk.bbb",
    "bbb.....kk............kk.....bbb",
    "bbbbbbbbkkbbbbb.......kk.....bbb",
    "bbbbbbbbbbbbbbbbbb....kk.....bbb",
    "bbbbbbbbbbbbbbbbbbbbbbbb.....bbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbb..bbb",
    "bbbbbbbbbbbbbwwwwwwbbbbbbbbbbbbb",
    "bbbbbbbbbbbwwwwwwwwwwbbbbbbbbbbb",
    "bbbbbbbbbbwwwwwwwwwwwwbbbbbbbbbb",
    "bbbbbbbbbbwwwwwwwwwwwwbbbbbbbbbb",
    "bbbbbbbbbbwwwwwwwwwwwwbbbbbbbbbb",
    "bbbbbbbbbbwwwwwwwwwwwwbbbbbbbbbb",
    "bbbbbbbbbbbwwwwwwwwwwbbbbbbbbbbb",
    "bbbbbbbbbbbbbwwwwwwbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbb..bbb",
    "bbbbbbbbbbbbbbbbbbbbbbbb.....bbb",
    "bbbbbbbbbbbbbbbbbb....kk.....bbb",
    "bbbbbbbbkkbbbbb.......kk.....bbb",
    "bbb.....kk............kk.....bbb",
    "bbb.kkkkkkkk.........kkkkkkk.bbb",
    "bbb.kkkkkkkk.........kkkkkkk.bbb",
    "bbb.kkkkkkkk.........kkkkkkk.bbb",
    "bbb.kkkkkkkk.........kkkkkkk.bbb",
    "....kkkkkkkk.........kkkkkkk....",
    "....kkkkkkkk.........kkkkkkk....",
    "....kkkkkkkk.........kkkkkkk....",
};

// Three blocks with the letters M, F and C.
constexpr std::array<std::string_view, 16> Blocks = {
    "bbbbbbb..kkkkkkk",
    "bwbbbwbk.kccccck",
    "bwwbwwbk.kckkkkk",
    "bwbwbwbk.kccckkk",
    "bwbbbwbk.kckkkkk",
    "bwbbbwbk.kckkkkk",
    "bbbbbbbk.kkkkkkk",
    ".kkkkkkk........",
    "....bbbbbbb.....",
    "....bbcccbbk....",
    "....bcbbbbbk....",
    "....bcbbbbbk....",
    "....bcbbbbbk....",
    "....bbcccbbk....",
    "....bbbbbbbk....",
    ".....kkkkkkk....",
};

// Serves both pictures, though the car uses no 'c'. The order has no effect as long as no symbol
// appears twice, for the first match wins.
constexpr std::array<MapSymbol, 4> Legend = {{
    {'b', StandardColour::Blue},
    {'k', StandardColour::Black},
    {'w', StandardColour::White},
    {'c', StandardColour::Cyan},
}};

}

// The car's lower half mirrors its upper half, row y matching row 31 - y, so an edit to row 8
// needs the same edit in row 23. In the small picture the blue blocks have a one-pixel black edge
// to the right and below, while the black block has none.
std::vector<IconImage> DrawMainIcon()
{
    return {PaintIconMap(Car, Legend), PaintIconMap(Blocks, Legend)};
}
