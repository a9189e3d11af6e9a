#include "platform/ShiftJisCodePoints.h"

#include "platform/text/ShiftJisTables.h"

std::u32string DecodeShiftJisCodePoints(std::string_view bytes)
{
    using namespace ShiftJisTables;
    std::u32string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int lead = LeadIndex(b);
        if (lead < 0) {
            text += SingleBytes[b];
            ++i;
            continue;
        }
        // As the toolkit's converter: a lead byte cut off at the end is
        // dropped, and one before a byte that cannot follow it stands alone.
        if (i + 1 == bytes.size())
            break;
        const int trail = TrailIndex(static_cast<unsigned char>(bytes[i + 1]));
        if (trail < 0) {
            text += Substitute;
            ++i;
            continue;
        }
        text += Pairs[lead][trail];
        i += 2;
    }
    return text;
}
