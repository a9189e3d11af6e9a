#pragma once

// The program's seven pictures, looked up by number.

#include "platform/WinTypes.h"

inline constexpr UINT IDB_TRACK = 130;
inline constexpr UINT IDB_CAR1 = 131;
inline constexpr UINT IDB_CAR2 = 132;
inline constexpr UINT IDB_CAR3 = 133;
inline constexpr UINT IDB_CAR4 = 134;
inline constexpr UINT IDB_CAR5 = 135;
inline constexpr UINT IDB_CAR6 = 136;

// Racer k (1..6) drives car picture 130 + k.
constexpr UINT CarPictureId(int racer)
{
    return IDB_TRACK + static_cast<UINT>(racer);
}
