#pragma once

// A reader of its own for the stored forms of the pictures and icons, so that
// the tests can see what a general decoder hides: depths, palettes, header
// fields and icon masks.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

struct DibImage {
    std::uint32_t headerSize = 0;
    int width = 0;
    int storedHeight = 0; // twice the image's height in an icon
    int height = 0;
    int planes = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<QRgb> palette;
    std::vector<int> indices;    // row 0 at the top
    std::vector<int> mask;       // icons only; 1 lets the background through
    std::uint32_t storedBytes = 0; // header, palette and pixel rows (and mask)

    int At(int x, int y) const { return indices.at(static_cast<std::size_t>(y * width + x)); }
    QRgb Colour(int x, int y) const { return palette.at(static_cast<std::size_t>(At(x, y))); }
    bool Transparent(int x, int y) const
    {
        return mask.at(static_cast<std::size_t>(y * width + x)) != 0;
    }
};

struct BmpFile {
    QByteArray magic;
    std::uint32_t fileSize = 0;
    std::uint32_t pixelOffset = 0;
    DibImage image;
};

struct IconEntry {
    int width = 0;
    int height = 0;
    int colourCount = 0;
    int reserved = 0;
    int planes = 0;
    int bitCount = 0;
    std::uint32_t bytesInRes = 0;
    std::uint32_t offset = 0;
    DibImage image;
};

struct IcoFile {
    int reserved = 0;
    int type = 0;
    std::vector<IconEntry> entries;
};

// Both throw std::runtime_error on a file they cannot follow.
BmpFile ReadBmp(const QByteArray& bytes);
IcoFile ReadIco(const QByteArray& bytes);

// The committed file res/<name> of the source tree.
QByteArray ReadCommittedFile(const QString& name);
