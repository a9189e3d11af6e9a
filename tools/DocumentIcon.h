#pragma once

#include "tools/IconImage.h"

#include <vector>

// The document icon, 32 x 32 and 16 x 16: a written sheet with a folded corner.
std::vector<IconImage> DrawDocumentIcon();
