#pragma once

// The program's CP932 (Shift-JIS) bytes as Unicode code points, by the same
// tables and rules as DecodeShiftJis, for callers that must not name the
// toolkit's string type (the race in a terminal). Standard C++.

#include <string>
#include <string_view>

// Invalid bytes become U+001A; a lead byte cut off at the end is dropped.
std::u32string DecodeShiftJisCodePoints(std::string_view bytes);
