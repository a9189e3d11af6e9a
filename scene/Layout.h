#pragma once

// Where the scene draws, in view pixels: origin at the view's top-left corner,
// y downwards. Nothing here depends on the window's size or on the font.

#include "platform/WinTypes.h"
#include "race/Race.h"

namespace SceneLayout {

// The track picture always lies at the origin.
inline constexpr CPoint TrackOrigin{0, 0};
inline constexpr int TrackWidth = 790;
inline constexpr int TrackHeight = 180;

// Cars are squares; lanes are RaceRules::LanePitch apart, lane 1 the top one.
inline constexpr int CarSize = 25;
inline constexpr int FirstCarTop = 10;
inline constexpr int IdleCarLeft = 0;

// Top-left corner of racer k's car square with its left edge at x.
constexpr CPoint CarOrigin(int racer, int x)
{
    return {x, FirstCarTop + RaceRules::LanePitch * (racer - 1)};
}

inline constexpr CPoint PromptOrigin{250, 85};

// In the waiting picture each name sits beside its car, 2 px below the top of
// the car square and clear of the car's right edge.
inline constexpr int IdleNameLeft = 35;
inline constexpr int IdleNameBelowCarTop = 2;
constexpr CPoint IdleNameOrigin(int racer)
{
    return {IdleNameLeft, CarOrigin(racer, IdleCarLeft).y + IdleNameBelowCarTop};
}

// The result board: heading, names and the fortune share one left edge.
inline constexpr int BoardLeft = 200;
inline constexpr CPoint ResultHeadingOrigin{BoardLeft, 10};
// Rows one font cell apart, so a cell of at most 16 px never overlaps the next.
inline constexpr int BoardRowPitch = 16;
inline constexpr int BoardTopBeforePlaceOne = 26;
constexpr CPoint BoardRowOrigin(int place)
{
    return {BoardLeft, BoardTopBeforePlaceOne + BoardRowPitch * place};
}

// The place-6 text is too long to start in the board column.
inline constexpr int FortuneLeftColumn = 30;
inline constexpr int FortuneTop = 142;
constexpr CPoint FortuneOrigin(bool leftColumn)
{
    return {leftColumn ? FortuneLeftColumn : BoardLeft, FortuneTop};
}

}  // namespace SceneLayout
