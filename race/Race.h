#pragma once

#include <cstdint>

#include "race/RaceRandom.h"
#include "race/RaceState.h"

// The rules of one race, in view pixels (origin top-left, y downwards).
namespace RaceRules {
inline constexpr int StartStripRight = 25;    // a start click needs x < 25
inline constexpr int StartStripTop = 10;      // ... and 10 < y < 170
inline constexpr int StartStripBottom = 170;
inline constexpr int LaneClickTop = 11;       // lane k: 11 + 27(k-1) < y < 38 + 27(k-1)
inline constexpr int LaneClickBottom = 38;
inline constexpr int LanePitch = 27;
inline constexpr double SpeedScale = 10.0 / 32767.0;
inline constexpr float SettleLine = 725.0f;
inline constexpr std::int32_t SettledSpeed = 5;
inline constexpr float FinishLine = 790.0f;
inline constexpr float ParkingPosition = -25.0f;
}  // namespace RaceRules

// The pace of the race on screen: one step per tick of this period. The race
// itself measures no time.
inline constexpr unsigned RaceTickMilliseconds = 10;

// The speed a random draw gives, 0..10.
std::int32_t SpeedFromDraw(int draw);

// A left click at (x, y) with the clock's seconds as seed. Inside the start
// strip it sets up a fresh race and returns true (the caller then starts, or
// restarts, the tick timer); outside it changes nothing and returns false.
bool StartClick(RaceState& race, RaceRandom& random, std::int32_t x, std::int32_t y,
                std::uint32_t seed);

// One step of the race. Returns true once all six racers have finished.
bool Tick(RaceState& race, RaceRandom& random);
