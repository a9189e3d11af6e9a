// Copies from a large 8-bit picture, as a race restores the track: rows of
// long runs are filled from the runs, rows of many short runs are looked up
// pixel by pixel; both must give the pixels converting the picture gives.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <random>

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/drawing/BitmapAccess.h"
#include "platform/drawing/SurfaceDC.h"

namespace {

constexpr int Width = 300;
constexpr int Height = 40;

// Rows of long runs of a few colours, a run reaching each edge, every fifth
// row noise, and rows that repeat the one above wholly or in their left half
// only, so every way of restoring a row is taken.
QImage MixedPicture()
{
    QImage picture(Width, Height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours.append(qRgb(i, 255 - i, (i * 37) & 255));
    picture.setColorTable(colours);
    std::mt19937 random(7);
    for (int y = 0; y < Height; ++y) {
        uchar* line = picture.scanLine(y);
        if (y % 5 == 4) {
            for (int x = 0; x < Width; ++x)
                line[x] = static_cast<uchar>(random());
            continue;
        }
        if (y % 5 == 1 || y % 5 == 2) {
            const int repeated = y % 5 == 1 ? Width : Width / 2;
            std::copy_n(picture.constScanLine(y - 1), repeated, line);
            for (int x = repeated; x < Width; ++x)
                line[x] = static_cast<uchar>(x / 13 % 3);
            continue;
        }
        for (int x = 0; x < Width;) {
            const int run = 1 + static_cast<int>(random() % 60);
            const auto index = static_cast<uchar>(random() % 4);
            for (int i = 0; i < run && x < Width; ++i, ++x)
                line[x] = index;
        }
    }
    return picture;
}

TEST(IndexedCopy, EveryRectangleGivesTheConvertedPixels)
{
    const QImage picture = MixedPicture();
    const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
    CBitmap bitmap;
    BitmapAccess::HoldShared(bitmap, picture);
    CDC source;
    source.CreateCompatibleDC(nullptr);
    ASSERT_NE(source.SelectObject(&bitmap), nullptr);

    struct Case {
        int x, y, w, h, xSrc, ySrc;
    };
    // Whole rows, one pixel, a run's first and last pixel, the right edge,
    // a square as a car leaves, and one reaching past the picture. A row is
    // only taken from the one above when every block of 32 pixels it covers
    // repeats: so also a square inside one block, and squares whose last
    // block alone differs from the row above (the half-repeated rows differ
    // from x = 150, inside the block of 128 to 159).
    const Case cases[] = {
        {0, 0, Width, Height, 0, 0}, {5, 3, 1, 1, 17, 9},     {0, 0, 25, 25, 270, 10},
        {40, 2, 25, 25, 123, 11},    {1, 1, 60, 30, 240, 8},  {0, 0, 50, 10, 280, 35},
        {3, 0, 20, 30, 66, 0},       {0, 0, 60, 30, 100, 0},  {7, 4, 31, 30, 129, 2},
    };
    for (const Case& c : cases) {
        QImage surface(Width, Height, QImage::Format_RGB32);
        surface.fill(0xFF000001u);
        SurfaceDC dc;
        dc.AttachSurface(&surface, nullptr);
        ASSERT_TRUE(dc.BitBlt(c.x, c.y, c.w, c.h, &source, c.xSrc, c.ySrc, SRCCOPY));
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const int sx = x - c.x + c.xSrc;
                const int sy = y - c.y + c.ySrc;
                const bool copied = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h &&
                                    sx < Width && sy < Height;
                const QRgb want = copied ? expected.pixel(sx, sy) : 0xFF000001u;
                ASSERT_EQ(surface.pixel(x, y), want)
                    << "at " << x << "," << y << " copying " << c.w << "x" << c.h << " from "
                    << c.xSrc << "," << c.ySrc;
            }
        }
    }
    source.DeleteDC();
}

TEST(IndexedCopy, APictureChangedSinceItsLastCopyIsReadAnew)
{
    // The runs are kept for the picture copied last; a changed picture is
    // another picture and must not be filled from the old one's runs.
    QImage picture = MixedPicture();
    QImage surface(Width, Height, QImage::Format_RGB32);
    SurfaceDC dc;
    dc.AttachSurface(&surface, nullptr);
    for (int round = 0; round < 2; ++round) {
        CBitmap bitmap;
        BitmapAccess::HoldShared(bitmap, picture);
        CDC source;
        source.CreateCompatibleDC(nullptr);
        source.SelectObject(&bitmap);
        dc.BitBlt(0, 0, Width, Height, &source, 0, 0, SRCCOPY);
        EXPECT_EQ(surface, picture.convertToFormat(QImage::Format_RGB32)) << "round " << round;
        source.DeleteDC();
        picture.scanLine(0)[10] = static_cast<uchar>(picture.scanLine(0)[10] + 1);
    }
}

}  // namespace
