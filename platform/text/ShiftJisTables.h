#pragma once

// CP932 (Shift-JIS) as the toolkit's own converter reads and writes it, held
// in tables generated from that converter (tools/ShiftJisTableGen.cpp), so
// that decoding the program's texts loads no converter data. Standard C++.

#include <cstddef>

namespace ShiftJisTables {

// What the converter puts for a byte it cannot read.
inline constexpr char16_t Substitute = 0x001A;

inline constexpr int LeadBytes = 60;    // 0x81-0x9F, 0xE0-0xFC
inline constexpr int TrailBytes = 188;  // 0x40-0x7E, 0x80-0xFC

// The first byte of a two-byte character: its row in Pairs, or -1.
constexpr int LeadIndex(unsigned char b)
{
    if (b >= 0x81 && b <= 0x9F)
        return b - 0x81;
    if (b >= 0xE0 && b <= 0xFC)
        return b - 0xE0 + 31;
    return -1;
}

// The second byte of a two-byte character: its column in Pairs, or -1.
constexpr int TrailIndex(unsigned char b)
{
    if (b >= 0x40 && b <= 0x7E)
        return b - 0x40;
    if (b >= 0x80 && b <= 0xFC)
        return b - 0x80 + 63;
    return -1;
}

// The character of each byte that is no lead byte (the substitute where the
// converter has none); 0 for lead bytes.
extern const char16_t SingleBytes[256];
extern const char16_t Pairs[LeadBytes][TrailBytes];

// The form the converter writes for each character that has one (a form that
// decodes back to the character), in the order of the characters: one byte
// below 0x100, else lead byte * 0x100 + trail byte.
struct Form {
    char16_t character;
    unsigned short bytes;
};
inline constexpr std::size_t FormCount = 9398;
extern const Form Forms[FormCount];

}  // namespace ShiftJisTables
