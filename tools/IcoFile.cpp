/*
 * Builds an icon file in memory: a header, one directory entry per image, then the images
 * themselves. The images are encoded first, because each directory entry must state the size and
 * offset of its data. Entries and data follow the same order, which keeps the running offset
 * right.
 */
#include "tools/IcoFile.h"

#include <stdexcept>

namespace {
constexpr int ColourBits = 4;
constexpr std::uint32_t DirectoryHeaderSize = 6;
constexpr std::uint32_t DirectoryEntrySize = 16;

Bytes EncodeImage(const IconImage& image, const Palette& palette)
{
    const IndexedImage& colours = image.colours;
    if (image.mask.Width() != colours.Width() || image.mask.Height() != colours.Height())
        throw std::invalid_argument("mask and colours differ in size");
    // Counts both pixel blocks, colours and mask, but neither the header nor the palette.
    const std::uint32_t imageSize =
        PixelDataSize(colours, ColourBits) + PixelDataSize(image.mask, 1);
    Bytes out;
    // The height covers colours and mask stacked, so a 32 x 32 image states 64.
    AppendInfoHeader(out, colours.Width(), 2 * colours.Height(), ColourBits, imageSize,
                     static_cast<std::uint32_t>(palette.size()));
    AppendPalette(out, palette);
    AppendPixelRows(out, colours, ColourBits);
    AppendPixelRows(out, image.mask, 1);
    return out;
}
}

Bytes EncodeIco(const std::vector<IconImage>& images, const Palette& palette)
{
    // Four bits a pixel can name 1 << 4 = 16 entries.
    if (palette.size() != (std::size_t{1} << ColourBits))
        throw std::invalid_argument("icons use a 16-colour palette");
    std::vector<Bytes> encoded;
    for (const IconImage& image : images)
        encoded.push_back(EncodeImage(image, palette));

    Bytes out;
    AppendU16(out, 0);
    AppendU16(out, 1); // an icon, not a cursor
    AppendU16(out, static_cast<std::uint16_t>(images.size()));
    // The first image follows the whole directory: with two images, at 6 + 2 * 16 = 38.
    std::uint32_t offset =
        DirectoryHeaderSize + DirectoryEntrySize * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IndexedImage& colours = images[i].colours;
        // Width and height get one byte each, so 256 would be cut to 0.
        if (colours.Width() > 255 || colours.Height() > 255)
            throw std::invalid_argument("icon image too large for its directory entry");
        out.push_back(static_cast<std::uint8_t>(colours.Width()));
        out.push_back(static_cast<std::uint8_t>(colours.Height()));
        out.push_back(static_cast<std::uint8_t>(palette.size()));
        out.push_back(0);
        AppendU16(out, 1); // planes
        AppendU16(out, ColourBits);
        AppendU32(out, static_cast<std::uint32_t>(encoded[i].size()));
        AppendU32(out, offset);
        offset += static_cast<std::uint32_t>(encoded[i].size());
    }
    for (const Bytes& image : encoded)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}
