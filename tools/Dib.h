#pragma once

#include "tools/IndexedImage.h"
#include "tools/Palettes.h"

#include <cstdint>
#include <vector>

// The device-independent bitmap pieces that picture files and icon files have
// in common, little-endian as the formats are.
using Bytes = std::vector<std::uint8_t>;

void AppendU16(Bytes& out, std::uint16_t value);
void AppendU32(Bytes& out, std::uint32_t value);

inline constexpr std::uint32_t InfoHeaderSize = 40;

// Bytes of one stored row: rows are padded to a multiple of four bytes.
std::uint32_t RowStride(int width, int bitsPerPixel);
std::uint32_t PixelDataSize(const IndexedImage& image, int bitsPerPixel);

// Uncompressed, no resolution; storedHeight is the image's height in a picture
// file and twice that in an icon, whose mask follows the colours.
void AppendInfoHeader(Bytes& out, int width, int storedHeight, int bitsPerPixel,
                      std::uint32_t imageSize, std::uint32_t paletteEntries);
void AppendPalette(Bytes& out, const Palette& palette);
// Bottom row first, leftmost pixel in the high bits of a byte.
void AppendPixelRows(Bytes& out, const IndexedImage& image, int bitsPerPixel);
