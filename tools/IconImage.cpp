/*
 * Turns one text picture into an icon image, painting the colours first and then marking each '.'
 * in the mask.
 */
#include "tools/IconImage.h"

#include <vector>

IconImage PaintIconMap(std::span<const std::string_view> rows, std::span<const MapSymbol> legend)
{
    std::vector<MapSymbol> colourLegend(legend.begin(), legend.end());
    colourLegend.push_back({'.', 0});
    IndexedImage colours = PaintMap(rows, colourLegend);

    // PaintMap has already rejected rows of unequal length, so these indices stay inside each row.
    IndexedImage mask(colours.Width(), colours.Height());
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.')
                mask.Set(x, y, 1);
    return {std::move(colours), std::move(mask)};
}
