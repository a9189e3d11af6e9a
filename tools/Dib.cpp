/*
 * Turns an indexed image and its palette into bitmap bytes, with each step appending to the end of
 * the caller's buffer. The order of calls therefore fixes the layout: info header, palette, pixel
 * rows. PixelDataSize and AppendPixelRows both take the padded row length from RowStride, so a
 * size computed beforehand matches the rows written.
 */
#include "tools/Dib.h"

#include <stdexcept>

void AppendU16(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendU32(Bytes& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

std::uint32_t RowStride(int width, int bitsPerPixel)
{
    const auto bits = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitsPerPixel);
    // Rounds up to whole 32-bit words: 25 pixels at 4 bits are 100 bits, hence 4 words or 16
    // bytes.
    return (bits + 31) / 32 * 4;
}

std::uint32_t PixelDataSize(const IndexedImage& image, int bitsPerPixel)
{
    return RowStride(image.Width(), bitsPerPixel) * static_cast<std::uint32_t>(image.Height());
}

void AppendInfoHeader(Bytes& out, int width, int storedHeight, int bitsPerPixel,
                      std::uint32_t imageSize, std::uint32_t paletteEntries)
{
    AppendU32(out, InfoHeaderSize);
    AppendU32(out, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as stored bottom-up, as AppendPixelRows writes them.
    AppendU32(out, static_cast<std::uint32_t>(storedHeight));
    AppendU16(out, 1); // planes
    AppendU16(out, static_cast<std::uint16_t>(bitsPerPixel));
    AppendU32(out, 0); // no compression
    AppendU32(out, imageSize);
    AppendU32(out, 0); // horizontal resolution: none given
    AppendU32(out, 0); // vertical resolution
    AppendU32(out, paletteEntries);
    AppendU32(out, 0); // every entry matters
}

void AppendPalette(Bytes& out, const Palette& palette)
{
    for (const Rgb& c : palette) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
}

void AppendPixelRows(Bytes& out, const IndexedImage& image, int bitsPerPixel)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8)
        throw std::invalid_argument("unsupported pixel depth");
    const int perByte = 8 / bitsPerPixel;
    const unsigned limit = 1u << bitsPerPixel;
    const std::uint32_t stride = RowStride(image.Width(), bitsPerPixel);
    for (int y = image.Height() - 1; y >= 0; --y) {
        // Starts zeroed because pixels are ORed in and the padding must be zero.
        Bytes row(stride, 0);
        for (int x = 0; x < image.Width(); ++x) {
            const unsigned index = image.At(x, y);
            // A larger index would spill into the neighbouring pixel's bits.
            if (index >= limit)
                throw std::invalid_argument("palette index too large for the pixel depth");
            // At 4 bits, x = 0 shifts by 4 and x = 1 by 0.
            const int shift = 8 - bitsPerPixel * (x % perByte + 1);
            row[static_cast<std::size_t>(x / perByte)] |= static_cast<std::uint8_t>(index << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}
