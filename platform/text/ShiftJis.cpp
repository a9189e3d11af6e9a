#include "platform/text/ShiftJis.h"

#include <QList>

#include <algorithm>

#include "platform/ShiftJisCodePoints.h"
#include "platform/text/ShiftJisTables.h"

// The tables are the toolkit's own converter written out (they are compared
// with it in the tests): the same characters, the same substitutes, without
// the converter's data in memory. Decoding is the one reading of them that
// the terminal's race also uses.

QString DecodeShiftJis(std::string_view bytes)
{
    const std::u32string points = DecodeShiftJisCodePoints(bytes);
    return QString::fromUcs4(points.data(), static_cast<qsizetype>(points.size()));
}

std::string EncodeShiftJis(const QString& text)
{
    using namespace ShiftJisTables;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()) * 2);
    for (const char32_t c : text.toUcs4()) {
        // A character without a form that decodes back to it shows as '?',
        // as the ANSI code page shows it.
        const Form* end = Forms + FormCount;
        const Form* form = c > 0xFFFF ? end
                                      : std::lower_bound(Forms, end, static_cast<char16_t>(c),
                                                         [](const Form& f, char16_t ch) {
                                                             return f.character < ch;
                                                         });
        if (form == end || form->character != c) {
            bytes += '?';
        } else if (form->bytes < 0x100) {
            bytes += static_cast<char>(form->bytes);
        } else {
            bytes += static_cast<char>(form->bytes >> 8);
            bytes += static_cast<char>(form->bytes & 0xFF);
        }
    }
    return bytes;
}
