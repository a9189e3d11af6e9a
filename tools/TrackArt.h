#pragma once

#include "tools/IndexedImage.h"

// The race track, 790 x 180, in entries of the track palette.
IndexedImage DrawTrack();
