#include "platform/text/ShiftJis.h"

#include <QList>

#include <algorithm>

#include "platform/text/ShiftJisTables.h"

// The tables are the toolkit's own converter written out (they are compared
// with it in the tests): the same characters, the same substitutes, without
// the converter's data in memory.

QString DecodeShiftJis(std::string_view bytes)
{
    using namespace ShiftJisTables;
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int lead = LeadIndex(b);
        if (lead < 0) {
            text += QChar(SingleBytes[b]);
            ++i;
            continue;
        }
        // Each text is decoded on its own, and a lead byte cut off at its end
        // is dropped, as the converter drops it.
        if (i + 1 == bytes.size())
            break;
        const int trail = TrailIndex(static_cast<unsigned char>(bytes[i + 1]));
        if (trail < 0) {
            // The lead byte alone is invalid; the next byte is read on its own.
            text += QChar(Substitute);
            ++i;
            continue;
        }
        text += QChar(Pairs[lead][trail]);
        i += 2;
    }
    return text;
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
