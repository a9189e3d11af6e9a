#pragma once

// Scene texts are Shift-JIS byte strings, each drawn whole in one call.

#include <string_view>

#include "platform/CDC.h"

inline void DrawTextAt(CDC& dc, CPoint at, std::string_view text)
{
    dc.TextOut(at.x, at.y, text.data(), static_cast<int>(text.size()));
}
