#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/drawing/SurfaceDC.h"

namespace {

constexpr QRgb Background = 0xFF102030;

// A 10 x 8 source whose every pixel is different, so a copy from the wrong
// place shows.
QRgb SourcePixel(int x, int y)
{
    return qRgb(10 + 20 * x, 10 + 30 * y, 99);
}

struct Source {
    CBitmap bitmap;
    CDC dc;
    Source()
    {
        bitmap.CreateCompatibleBitmap(nullptr, 10, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                bitmap.Image()->setPixel(x, y, SourcePixel(x, y));
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
    }
};

struct Surface {
    QImage image;
    SurfaceDC dc;
    explicit Surface(int w = 20, int h = 16, QImage::Format format = QImage::Format_RGB32,
                     const QRegion* clip = nullptr)
        : image(w, h, format)
    {
        image.fill(Background);
        dc.AttachSurface(&image, clip);
    }
};

struct BlitCase {
    int x, y, w, h, xSrc, ySrc;
};

// Every surface pixel must hold the source pixel it maps to when it lies in
// the copied rectangle, in the source and in the clip, and be untouched
// otherwise.
void ExpectBlit(const QImage& image, const BlitCase& c, const QRegion* clip = nullptr)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int sx = x - c.x + c.xSrc;
            const int sy = y - c.y + c.ySrc;
            const bool copied = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h &&
                                sx >= 0 && sx < 10 && sy >= 0 && sy < 8 &&
                                (!clip || clip->contains(QPoint(x, y)));
            ASSERT_EQ(image.pixel(x, y), copied ? SourcePixel(sx, sy) : Background)
                << "at (" << x << ", " << y << ")";
        }
    }
}

}  // namespace

// Guards the clipping arithmetic: off every edge, negative positions, source
// offsets and rectangles larger than the source.
TEST(DeviceContextBitBlt, CopiesExactlyTheRectangleInsideSourceAndSurface)
{
    const BlitCase cases[] = {
        {3, 2, 10, 8, 0, 0},     // whole source, inside
        {-4, -3, 10, 8, 0, 0},   // off the top-left corner
        {15, 12, 10, 8, 0, 0},   // off the bottom-right corner
        {-9, 5, 10, 8, 0, 0},    // one column left
        {2, 2, 4, 3, 5, 4},      // part of the source
        {0, 0, 30, 30, 0, 0},    // larger than the source
        {2, 1, 6, 6, -3, -2},    // source rectangle starts outside the source
        {-10, 0, 10, 8, 0, 0},   // wholly outside
    };
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y << " size " << c.w << "x"
                                        << c.h << " from " << c.xSrc << "," << c.ySrc);
        Source source;
        Surface surface;
        EXPECT_TRUE(surface.dc.BitBlt(c.x, c.y, c.w, c.h, &source.dc, c.xSrc, c.ySrc, SRCCOPY));
        ExpectBlit(surface.image, c);
        const QRect expected =
            (QRect(c.xSrc, c.ySrc, c.w, c.h) & QRect(0, 0, 10, 8)).translated(c.x - c.xSrc, c.y - c.ySrc) &
            surface.image.rect();
        EXPECT_EQ(surface.dc.TouchedBounds(), expected.isEmpty() ? QRect() : expected);
    }
}

// A window context painting an exposed region must leave the rest alone.
TEST(DeviceContextBitBlt, HonoursTheClipRegion)
{
    const QRegion clip = QRegion(0, 0, 5, 16) + QRegion(7, 3, 3, 4);
    Source source;
    Surface surface(20, 16, QImage::Format_RGB32, &clip);
    const BlitCase c{1, 1, 18, 8, 0, 0};
    surface.dc.BitBlt(c.x, c.y, c.w, c.h, &source.dc, c.xSrc, c.ySrc, SRCCOPY);
    ExpectBlit(surface.image, c, &clip);
    EXPECT_EQ(surface.dc.TouchedBounds(), QRect(1, 1, 9, 8));
}

// The row copy and the painter fallback must agree, and a premultiplied
// surface must come out opaque.
TEST(DeviceContextBitBlt, CopiesOntoEverySurfaceFormat)
{
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied,
                                        QImage::Format_ARGB32, QImage::Format_RGB888}) {
        SCOPED_TRACE(format);
        Source source;
        Surface surface(20, 16, format);
        surface.dc.BitBlt(-2, 3, 10, 8, &source.dc, 0, 0, SRCCOPY);
        ExpectBlit(surface.image, {-2, 3, 10, 8, 0, 0});
    }
}

// Copying within one bitmap must read the pixels as they were before the copy.
TEST(DeviceContextBitBlt, OverlappingCopyWithinOneBitmapReadsTheOldPixels)
{
    Source source;
    source.dc.BitBlt(1, 1, 10, 8, &source.dc, 0, 0, SRCCOPY);
    const QImage& image = *source.bitmap.Image();
    EXPECT_EQ(image.pixel(0, 0), SourcePixel(0, 0));
    EXPECT_EQ(image.pixel(1, 1), SourcePixel(0, 0));
    EXPECT_EQ(image.pixel(9, 7), SourcePixel(8, 6));
}

// Only SRCCOPY is offered; a context with nothing to draw on draws nothing.
TEST(DeviceContextBitBlt, RefusesOtherOperationsAndEmptyContexts)
{
    Source source;
    Surface surface;
    CDC empty;
    EXPECT_FALSE(surface.dc.BitBlt(0, 0, 10, 8, &source.dc, 0, 0, 0x00EE0086));
    EXPECT_FALSE(surface.dc.BitBlt(0, 0, 10, 8, &empty, 0, 0, SRCCOPY));
    EXPECT_FALSE(empty.BitBlt(0, 0, 10, 8, &source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(surface.image.pixel(0, 0), Background);
}

// The scenes rely on the previous selection coming back, and on a memory
// context starting out with a bitmap of its own.
TEST(DeviceContextSelectObject, ReturnsThePreviousSelection)
{
    CBitmap first, second;
    first.CreateCompatibleBitmap(nullptr, 4, 4);
    second.CreateCompatibleBitmap(nullptr, 4, 4);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));

    CBitmap* initial = dc.SelectObject(&first);
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->GetSize().cx, 1);
    EXPECT_EQ(initial->GetSize().cy, 1);
    EXPECT_EQ(dc.SelectObject(&second), &first);
    EXPECT_EQ(dc.SelectObject(initial), &second);
}

// A bitmap lives in one context at a time and cannot be deleted while there.
TEST(DeviceContextSelectObject, SelectedBitmapIsOwnedByItsContextUntilReleased)
{
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 4, 4);
    CDC one, other;
    one.CreateCompatibleDC(nullptr);
    other.CreateCompatibleDC(nullptr);
    one.SelectObject(&bitmap);

    EXPECT_EQ(other.SelectObject(&bitmap), nullptr);
    EXPECT_FALSE(bitmap.DeleteObject());
    one.DeleteDC();
    EXPECT_NE(other.SelectObject(&bitmap), nullptr);
    other.DeleteDC();
    EXPECT_TRUE(bitmap.DeleteObject());

    CBitmap empty;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    EXPECT_EQ(memory.SelectObject(&empty), nullptr);
    Surface surface;
    EXPECT_EQ(surface.dc.SelectObject(&bitmap), nullptr);  // not a memory context
}

// Destroying a bitmap before its context must not leave the context pointing
// at freed pixels.
TEST(DeviceContextSelectObject, BitmapDestroyedWhileSelectedLeavesNothingToCopy)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    {
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, 4, 4);
        dc.SelectObject(&bitmap);
    }
    Surface surface;
    EXPECT_FALSE(surface.dc.BitBlt(0, 0, 4, 4, &dc, 0, 0, SRCCOPY));
    EXPECT_EQ(surface.image.pixel(0, 0), Background);
}

// Erasing must be clipped like every other drawing, and leaves the
// background colour set as the framework's does.
TEST(DeviceContextFillSolidRect, FillsTheClippedRectangleAndSetsTheBackgroundColour)
{
    const QRegion clip(0, 0, 10, 16);
    Surface surface(20, 16, QImage::Format_RGB32, &clip);
    surface.dc.FillSolidRect(CRect(-5, 4, 15, 6), RGB(1, 2, 3));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(surface.image.pixel(x, y),
                      (x < 10 && y >= 4 && y < 6) ? qRgb(1, 2, 3) : Background)
                << x << "," << y;
    EXPECT_EQ(surface.dc.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(surface.dc.TouchedBounds(), QRect(0, 4, 10, 2));
}

// The window presents what the touched record says: it must grow with each
// drawing, stay inside the surface and start over on reset and attach.
TEST(DeviceContextTouched, RecordsTheBoundsOfEverythingDrawn)
{
    Surface surface;
    EXPECT_TRUE(surface.dc.TouchedBounds().isEmpty());
    surface.dc.FillSolidRect(CRect(2, 2, 4, 4), 0);
    surface.dc.FillSolidRect(CRect(10, 12, 30, 40), 0);
    EXPECT_EQ(surface.dc.TouchedBounds(), QRect(2, 2, 18, 14));
    surface.dc.ResetTouched();
    EXPECT_TRUE(surface.dc.TouchedBounds().isEmpty());
    surface.dc.FillSolidRect(CRect(-3, -3, -1, -1), 0);  // wholly outside
    EXPECT_TRUE(surface.dc.TouchedBounds().isEmpty());
    surface.dc.FillSolidRect(CRect(1, 1, 2, 2), 0);
    surface.dc.AttachSurface(&surface.image, nullptr);
    EXPECT_TRUE(surface.dc.TouchedBounds().isEmpty());
}

// The colour and mode defaults are the window system's: black on white, opaque.
TEST(DeviceContextState, StartsBlackOnOpaqueWhiteAndReturnsPreviousValues)
{
    CDC dc;
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.SetTextColor(255), RGB(0, 0, 0));
    EXPECT_EQ(dc.SetTextColor(200), 255u);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(7), 0);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}
