#pragma once

#include <cstdint>

// The race's own linear congruential generator, yielding 15-bit values. Its
// sequence is part of the game: a seed always replays the same race.
class RaceRandom {
public:
    static constexpr int MaxValue = 32767;

    void Seed(std::uint32_t seed) { m_state = seed; }
    int Next();

private:
    std::uint32_t m_state = 0;
};
