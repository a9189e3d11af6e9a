#pragma once

// Test helpers: the pictures the view should show, drawn by the scenes on a
// plain image of the surface's size, and the comparison of areas.

#include <QImage>
#include <QRect>

#include <array>

#include "tests/support/DifferingPixels.h"

struct RaceState;

// base with the idle scene drawn over it.
QImage WithIdleScene(const QImage& base);
// base with the race frame of race drawn over it.
QImage WithRaceFrame(const QImage& base, const RaceState& race);
// base with the result board of race drawn over it.
QImage WithResultBoard(const QImage& base, const RaceState& race);

// The six racers' positions, to see whether a tick has come.
std::array<float, 6> Positions(const RaceState& race);
