#pragma once

// The three colours the scene writes in.

#include "platform/WinTypes.h"

inline constexpr COLORREF TextBlack = 0;
inline constexpr COLORREF TextRed = 255;
inline constexpr COLORREF TextDarkRed = 200;  // the fortune
