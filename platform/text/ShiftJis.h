#pragma once

// Conversion between the program's CP932 (Shift-JIS) bytes and the toolkit's
// Unicode strings. Platform-internal: it names Qt's string type.

#include <string>
#include <string_view>

#include <QString>

// Microsoft's mapping: 0x5C is a backslash, the NEC extensions decode.
// Invalid bytes become U+001A; a lead byte cut off at the end is dropped.
// Both follow the toolkit's own Shift_JIS converter exactly, from tables
// generated from it (ShiftJisTables.h).
QString DecodeShiftJis(std::string_view bytes);

// Characters without a CP932 form become '?', as the ANSI code page does.
std::string EncodeShiftJis(const QString& text);
