/*
 * Converts a text picture into palette indices, checking its shape and symbols on the way; the
 * first error throws, so no partly painted picture is returned.
 */
#include "tools/PixelMap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

IndexedImage PaintMap(std::span<const std::string_view> rows, std::span<const MapSymbol> legend)
{
    // The first row sets the width; no rows at all give a 0 x 0 image.
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    IndexedImage image(width, static_cast<int>(rows.size()));
    for (int y = 0; y < image.Height(); ++y) {
        const std::string_view row = rows[static_cast<std::size_t>(y)];
        // Must come before the characters are read, as row[] does no bounds check.
        if (static_cast<int>(row.size()) != width)
            throw std::logic_error("map row " + std::to_string(y) + " has the wrong length");
        for (int x = 0; x < width; ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            const auto found = std::find_if(legend.begin(), legend.end(),
                                            [c](const MapSymbol& s) { return s.symbol == c; });
            if (found == legend.end())
                throw std::logic_error(std::string("map symbol '") + c + "' has no colour");
            image.Set(x, y, found->index);
        }
    }
    return image;
}
