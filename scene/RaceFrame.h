#pragma once

#include "platform/CDC.h"
#include "race/RaceState.h"
#include "scene/ScenePictures.h"

// One frame of a running race, straight onto the window: the whole track, then
// each car at its position, racer 1 first. There is no clearing step: the
// track copy paints over the previous frame's cars, and whatever a car drew
// past the track's right edge stays until the next repaint.
void DrawRaceFrame(CDC& windowDC, ScenePictures& pictures, const RaceState& race);
