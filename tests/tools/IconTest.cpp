#include <gtest/gtest.h>

#include "tests/tools/DibReader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <array>
#include <map>
#include <set>

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb DarkGreen = qRgb(0, 128, 0);
const QRgb Silver = qRgb(192, 192, 192);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Cyan = qRgb(0, 255, 255);
const QRgb White = qRgb(255, 255, 255);

const std::array<QRgb, 16> StandardPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

const char* const IconFiles[] = {"main.ico", "document.ico"};

// Opaque colours of one image, counted; transparent pixels are left out.
std::map<QRgb, int> OpaqueColours(const DibImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (!image.Transparent(x, y))
                ++counts[image.Colour(x, y)];
    return counts;
}

std::set<QRgb> Keys(const std::map<QRgb, int>& counts)
{
    std::set<QRgb> keys;
    for (const auto& [colour, count] : counts)
        keys.insert(colour);
    return keys;
}

// Runs of opaque pixels along row y, as (first, last) columns.
std::vector<std::pair<int, int>> OpaqueRuns(const DibImage& image, int y)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width; ++x) {
        if (image.Transparent(x, y))
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

class MainIcon : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_file = ReadIco(ReadCommittedFile("main.ico")); }
    static const DibImage& Large() { return s_file.entries.at(0).image; }
    static const DibImage& Small() { return s_file.entries.at(1).image; }
    static IcoFile s_file;
};
IcoFile MainIcon::s_file;

}

// Guards the directory and the image headers that a window system reads
// before it picks an image: 32 then 16 pixels, 16 colours, 4 bits, a mask.
TEST(IconFile, HoldsA32And16PixelImageOfSixteenColoursEach)
{
    for (const char* name : IconFiles) {
        SCOPED_TRACE(name);
        const QByteArray bytes = ReadCommittedFile(name);
        const IcoFile file = ReadIco(bytes);
        EXPECT_EQ(file.reserved, 0);
        EXPECT_EQ(file.type, 1);
        ASSERT_EQ(file.entries.size(), 2u);
        std::uint32_t expectedOffset = 6 + 16 * 2;
        const int sizes[] = {32, 16};
        for (std::size_t i = 0; i < 2; ++i) {
            const IconEntry& entry = file.entries[i];
            const int size = sizes[i];
            SCOPED_TRACE(size);
            EXPECT_EQ(entry.width, size);
            EXPECT_EQ(entry.height, size);
            EXPECT_EQ(entry.colourCount, 16);
            EXPECT_EQ(entry.reserved, 0);
            EXPECT_EQ(entry.planes, 1);
            EXPECT_EQ(entry.bitCount, 4);
            EXPECT_EQ(entry.offset, expectedOffset);
            EXPECT_EQ(entry.bytesInRes, entry.image.storedBytes);
            expectedOffset += entry.bytesInRes;

            const DibImage& image = entry.image;
            EXPECT_EQ(image.width, size);
            EXPECT_EQ(image.storedHeight, 2 * size); // colours, then the mask
            EXPECT_EQ(image.planes, 1);
            EXPECT_EQ(image.bitCount, 4);
            EXPECT_EQ(image.compression, 0u);
            // Colour rows of size/2 bytes and mask rows of size/8 bytes, each padded to 4.
            const std::uint32_t colourStride = (size / 2 + 3) / 4 * 4;
            EXPECT_EQ(image.imageSize, (colourStride + 4u) * static_cast<std::uint32_t>(size));
            ASSERT_EQ(image.palette.size(), 16u);
            for (std::size_t c = 0; c < 16; ++c)
                EXPECT_EQ(image.palette[c], StandardPalette[c]) << "entry " << c;
        }
        EXPECT_EQ(expectedOffset, static_cast<std::uint32_t>(bytes.size()));
    }
}

// Guards the transparent pixels: under the mask their colour must be black,
// or the screen behind them would show inverted instead of unchanged.
TEST(IconFile, TransparentPixelsAreBlackUnderTheMask)
{
    for (const char* name : IconFiles) {
        SCOPED_TRACE(name);
        const IcoFile file = ReadIco(ReadCommittedFile(name));
        for (const IconEntry& entry : file.entries) {
            int transparent = 0;
            for (int y = 0; y < entry.image.height; ++y) {
                for (int x = 0; x < entry.image.width; ++x) {
                    if (!entry.image.Transparent(x, y))
                        continue;
                    ++transparent;
                    EXPECT_EQ(entry.image.At(x, y), 0) << entry.width << ": " << x << "," << y;
                }
            }
            EXPECT_GT(transparent, 0) << entry.width;
        }
    }
}

// Guards the reader of these tests and the masks' row order: Qt reads both
// images with the same colours and the same transparent pixels.
TEST(IconFile, QtReadsBothImagesWithTheSameColoursAndMask)
{
    for (const char* name : IconFiles) {
        SCOPED_TRACE(name);
        QByteArray bytes = ReadCommittedFile(name);
        const IcoFile file = ReadIco(bytes);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "ICO");
        ASSERT_EQ(reader.imageCount(), 2);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(reader.jumpToImage(i));
            const QImage image = reader.read();
            const DibImage& dib = file.entries[static_cast<std::size_t>(i)].image;
            ASSERT_EQ(image.size(), QSize(dib.width, dib.height)) << reader.errorString().toStdString();
            for (int y = 0; y < dib.height; ++y) {
                for (int x = 0; x < dib.width; ++x) {
                    const QRgb seen = image.pixel(x, y);
                    if (dib.Transparent(x, y)) {
                        EXPECT_EQ(qAlpha(seen), 0) << x << "," << y;
                    } else {
                        EXPECT_EQ(qAlpha(seen), 255) << x << "," << y;
                        EXPECT_EQ(seen, dib.Colour(x, y)) << x << "," << y;
                    }
                }
            }
        }
    }
}

// Guards the outline of the car: the corners are see-through, not squares of
// colour around the car.
TEST_F(MainIcon, LargeImageHasTransparentCorners)
{
    const DibImage& car = Large();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_TRUE(car.Transparent(x, y));
            EXPECT_TRUE(car.Transparent(31 - x, y));
            EXPECT_TRUE(car.Transparent(x, 31 - y));
            EXPECT_TRUE(car.Transparent(31 - x, 31 - y));
        }
    }
}

// Guards the picture of the car: blue body over the whole width, white
// cockpit in the middle, only blue, white and black.
TEST_F(MainIcon, LargeImageIsABlueCarWithAWhiteCockpitInTheMiddle)
{
    const DibImage& car = Large();
    EXPECT_EQ(Keys(OpaqueColours(car)), (std::set<QRgb>{Black, Blue, White}));
    for (int y = 12; y <= 19; ++y) {
        EXPECT_EQ(car.Colour(0, y), Blue) << "row " << y;
        EXPECT_EQ(car.Colour(31, y), Blue) << "row " << y;
        EXPECT_EQ(OpaqueRuns(car, y), (std::vector<std::pair<int, int>>{{0, 31}})) << "row " << y;
    }
    int left = 32, right = -1, top = 32, bottom = -1;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (car.Transparent(x, y) || car.Colour(x, y) != White)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // An oval centred on the middle, wider than tall.
    EXPECT_EQ(left + right, 31);
    EXPECT_EQ(top + bottom, 31);
    EXPECT_GT(right - left, bottom - top);
    EXPECT_EQ(car.Colour(left, 15), White);
    EXPECT_TRUE(car.Colour(left, top) != White);
}

// Guards the wheels: two black runs on the top edge and two on the bottom
// edge, with transparency around them.
TEST_F(MainIcon, LargeImageHasTwoBlackWheelsOnEachLongEdge)
{
    const DibImage& car = Large();
    for (int y : {0, 31}) {
        SCOPED_TRACE(y);
        const auto runs = OpaqueRuns(car, y);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_GT(runs[0].first, 0);
        EXPECT_LT(runs[1].second, 31);
        for (const auto& [first, last] : runs)
            for (int x = first; x <= last; ++x)
                EXPECT_EQ(car.Colour(x, y), Black) << x;
    }
}

// Guards the small image's colours: cyan and white on blue and black, all four used.
TEST_F(MainIcon, SmallImageIsDrawnInCyanAndWhiteOnBlueAndBlack)
{
    const std::map<QRgb, int> colours = OpaqueColours(Small());
    EXPECT_EQ(Keys(colours), (std::set<QRgb>{Black, Blue, Cyan, White}));
}

// Guards the sheet: mostly white paper, red lettering above green ruled lines,
// the top-right corner folded away.
TEST(DocumentIcon, EachImageIsAWhiteSheetWithRedLetteringAboveGreenLines)
{
    const IcoFile file = ReadIco(ReadCommittedFile("document.ico"));
    for (const IconEntry& entry : file.entries) {
        const DibImage& sheet = entry.image;
        SCOPED_TRACE(sheet.width);
        const std::map<QRgb, int> colours = OpaqueColours(sheet);
        for (const QRgb c : Keys(colours))
            EXPECT_TRUE(c == Black || c == White || c == Silver || c == Red || c == DarkGreen || c == Green)
                << std::hex << c;
        int mostCommon = 0;
        for (const auto& [colour, count] : colours)
            mostCommon = std::max(mostCommon, count);
        EXPECT_EQ(colours.at(White), mostCommon);

        int lowestRed = -1, highestGreen = sheet.height, greenRows = 0;
        for (int y = 0; y < sheet.height; ++y) {
            int greens = 0;
            for (int x = 0; x < sheet.width; ++x) {
                if (sheet.Transparent(x, y))
                    continue;
                if (sheet.Colour(x, y) == Red)
                    lowestRed = std::max(lowestRed, y);
                if (sheet.Colour(x, y) == DarkGreen || sheet.Colour(x, y) == Green)
                    ++greens;
            }
            if (greens > 0) {
                ++greenRows;
                highestGreen = std::min(highestGreen, y);
                EXPECT_GE(greens, sheet.width / 2) << "a ruled line spans the sheet, row " << y;
            }
        }
        EXPECT_GE(lowestRed, 0);
        EXPECT_LT(lowestRed, sheet.height / 3);
        EXPECT_GE(greenRows, 4);
        EXPECT_LT(lowestRed, highestGreen);

        // The fold: the corner of the sheet's outline at the top right is cut away.
        int right = -1, top = sheet.height;
        for (int y = 0; y < sheet.height; ++y)
            for (int x = 0; x < sheet.width; ++x)
                if (!sheet.Transparent(x, y)) {
                    right = std::max(right, x);
                    top = std::min(top, y);
                }
        EXPECT_TRUE(sheet.Transparent(right, top));
        EXPECT_FALSE(sheet.Transparent(right, sheet.height / 2));
    }
}
