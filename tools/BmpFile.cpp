/*
 * Builds a picture file in memory, working out the pixel offset and data size first because the
 * file header that states them precedes the data.
 */
#include "tools/BmpFile.h"

#include <stdexcept>

namespace {
constexpr std::uint32_t FileHeaderSize = 14;
}

Bytes EncodeBmp(const IndexedImage& image, const Palette& palette, int bitsPerPixel)
{
    if (palette.size() != (std::size_t{1} << bitsPerPixel))
        throw std::invalid_argument("the palette must fill the pixel depth");
    const auto paletteEntries = static_cast<std::uint32_t>(palette.size());
    // At 4 bits the palette has 16 entries, so the pixels start at 14 + 40 + 64 = 118.
    const std::uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize + 4 * paletteEntries;
    const std::uint32_t imageSize = PixelDataSize(image, bitsPerPixel);

    Bytes out;
    out.push_back('B');
    out.push_back('M');
    AppendU32(out, pixelOffset + imageSize);
    AppendU16(out, 0);
    AppendU16(out, 0);
    AppendU32(out, pixelOffset);
    AppendInfoHeader(out, image.Width(), image.Height(), bitsPerPixel, imageSize, paletteEntries);
    AppendPalette(out, palette);
    AppendPixelRows(out, image, bitsPerPixel);
    return out;
}
