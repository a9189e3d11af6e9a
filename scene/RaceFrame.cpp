#include "scene/RaceFrame.h"

namespace {

// Truncation toward zero, not floor: a position of -0.5 draws at 0.
int CarLeft(float position)
{
    return static_cast<int>(position);
}

}  // namespace

void DrawRaceFrame(CDC& windowDC, ScenePictures& pictures, const RaceState& race)
{
    pictures.CopyTrack(windowDC);
    for (int k = 1; k <= RacerCount; ++k)
        pictures.CopyCar(windowDC, k,
                         CarLeft(race.racers[static_cast<std::size_t>(k - 1)].position));
}
