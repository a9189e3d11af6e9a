#pragma once

// The colours the scenes draw in, as the tests compare pixels against them:
// the track's asphalt, the prompt and the board's other names in black, the
// chosen name and the heading in red, the fortune in dark red.

#include <QRgb>

namespace SceneColours {

inline constexpr QRgb Asphalt = 0xFF808080;
inline constexpr QRgb Black = 0xFF000000;
inline constexpr QRgb White = 0xFFFFFFFF;
inline constexpr QRgb Red = 0xFFFF0000;
inline constexpr QRgb DarkRed = 0xFFC80000;

}  // namespace SceneColours
