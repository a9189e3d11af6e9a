#pragma once

#include "tools/IndexedImage.h"

// Racer k's car (k = 1..6), 25 x 25, in entries of the standard palette.
IndexedImage DrawCar(int racer);
