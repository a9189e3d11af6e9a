#pragma once

#include "tools/IconImage.h"

#include <vector>

// The program's icon: a 32 x 32 racing car and the 16 x 16 stock picture.
std::vector<IconImage> DrawMainIcon();
