#include "tools/CarArt.h"

#include "tools/Palettes.h"
#include "tools/PixelMap.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace {

// Seen from above, pointing right: rear wing on the left, front wing on the
// right, a wheel at each corner. b is the body, k black, w white, . asphalt.
constexpr std::array<std::string_view, 25> CarMap = {
    "...kkkkkk......kkkkkk....",
    "bbbbbkkkk......kkkkkk....",
    "bbbbbkkkk......kkkkkk.bbb",
    "bbbbbkkkk......kkkkkk.bbb",
    "bbbbbbbbbb.......kk...bbb",
    "bbbbbbbbbbbb.....kk...bbb",
    "bbbbbbbbbbbbbbb.k.k...bbb",
    "bbbbbbbbbbbbbbbbbbbk..bbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbwwwwwwbbbbbbbbbb",
    "bbbbbbbbwwwwwwwwbbbbbbbbb",
    "bbbbbbbbwwwwwwwwbbbbbbbbb",
    "bbbbbbbbwwwwwwwwbbbbbbbbb",
    "bbbbbbbbbwwwwwwbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbk..bbb",
    "bbbbbbbbbbbbbbb.k.k...bbb",
    "bbbbbbbbbbbb.....kk...bbb",
    "bbbbbbbbbb.......kk...bbb",
    "bbbbbkkkk......kkkkkk.bbb",
    "bbbbbkkkk......kkkkkk.bbb",
    "bbbbbkkkk......kkkkkk....",
    "...kkkkkk......kkkkkk....",
};

constexpr std::array<std::uint8_t, 6> BodyColours = {
    StandardColour::Red,   StandardColour::White, StandardColour::Blue,
    StandardColour::Green, StandardColour::Black, StandardColour::Yellow,
};

// The body pixels that border the white oval.
void PaintCockpitRing(IndexedImage& car, std::uint8_t colour)
{
    car.Fill(9, 9, 14, 9, colour);
    car.Fill(9, 15, 14, 15, colour);
    for (int y : {10, 14}) {
        car.Set(8, y, colour);
        car.Set(15, y, colour);
    }
    car.Fill(7, 11, 7, 13, colour);
    car.Fill(16, 11, 16, 13, colour);
}

// A stripe down the rear wing, from the row under the top wheel to the row
// above the bottom one.
void PaintWingStripe(IndexedImage& car, std::uint8_t colour)
{
    car.Fill(4, 1, 4, 23, colour);
}

void PaintDetails(IndexedImage& car, int racer)
{
    switch (racer) {
    case 1:
        PaintWingStripe(car, StandardColour::DarkRed);
        PaintCockpitRing(car, StandardColour::White);
        break;
    case 2:
        PaintCockpitRing(car, StandardColour::Black);
        break;
    case 5:
        PaintWingStripe(car, StandardColour::Olive);
        car.Set(3, 1, StandardColour::Olive);
        car.Set(3, 23, StandardColour::Olive);
        break;
    default:
        break;
    }
}

}

IndexedImage DrawCar(int racer)
{
    if (racer < 1 || racer > 6)
        throw std::out_of_range("racers are numbered 1 to 6");
    const std::array<MapSymbol, 4> legend = {{
        {'b', BodyColours[static_cast<std::size_t>(racer - 1)]},
        {'k', StandardColour::Black},
        {'w', StandardColour::White},
        {'.', StandardColour::Grey},
    }};
    IndexedImage car = PaintMap(CarMap, legend);
    PaintDetails(car, racer);
    return car;
}
