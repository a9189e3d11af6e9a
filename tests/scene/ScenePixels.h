#pragma once

// Test helpers: a window-like surface to draw the scenes on, and pixel probes.

#include <QImage>
#include <QRegion>

#include <string_view>

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "tests/support/DrawingSurface.h"

#include "tests/support/SceneColours.h"

namespace ScenePixels {

using namespace SceneColours;
inline constexpr QRgb Marker = 0xFFFF00FF;  // a colour no picture uses

// A window's off-screen surface with a context drawing on it.
struct Surface : DrawingSurface {
    explicit Surface(int w = 790, int h = 180, const QRegion* clip = nullptr)
        : DrawingSurface(w, h, Marker, clip)
    {
    }
};

// Bounding rectangle of the pixels of exactly this colour inside area.
inline QRect InkBounds(const QImage& image, const QRect& area, QRgb colour)
{
    QRect bounds;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Where the ink of text drawn on its own at (x, y) lies: the reference the
// scenes' texts are held against.
inline QRect ExpectedInk(std::string_view text, int x, int y)
{
    Surface alone(800, 40);
    alone.image.fill(White);
    alone.dc.SetBkMode(TRANSPARENT);
    alone.dc.TextOut(0, 0, text.data(), static_cast<int>(text.size()));
    return InkBounds(alone.image, alone.image.rect(), Black).translated(x, y);
}

// The decoded pixels of picture id.
inline QImage Picture(UINT id)
{
    CBitmap bitmap;
    bitmap.LoadBitmap(id);
    return bitmap.Image() ? *bitmap.Image() : QImage();
}

// True when the square of picture id's size at (x, y) holds exactly its pixels.
inline bool ShowsPictureAt(const QImage& image, UINT id, int x, int y)
{
    const QImage picture = Picture(id);
    return !picture.isNull() && image.copy(x, y, picture.width(), picture.height()) == picture;
}

}  // namespace ScenePixels
