#pragma once

#include <array>
#include <cstdint>

// One racer's record. `position` only ever holds whole numbers (it starts at
// 0, grows by whole speeds and is set to the parking position on finishing),
// so the float is always exact.
struct RacerState {
    float position = 0.0f;
    std::int32_t speed = 0;
    std::int32_t settled = 0;  // 0 or 1; never cleared within a race
    std::int32_t place = 0;    // 0 until finished, then 1..6
};

inline constexpr int RacerCount = 6;

// The program-wide race record. Racer k (1..6, the lane from the top) is
// racers[k - 1]; chosenRacer is 0 while no racer has been picked.
struct RaceState {
    std::int32_t finishedCount = 0;
    std::array<RacerState, RacerCount> racers{};
    std::int32_t chosenRacer = 0;
};
