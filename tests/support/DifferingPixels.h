#pragma once

// How two pictures compare over an area, as the pixel tests judge what was
// drawn: the colour only, the alpha left out.

#include <QImage>
#include <QRect>

// How many pixels of area differ between a and b, each taken at its own
// origin; only the part of area inside both counts.
inline int DifferingPixels(const QImage& a, const QImage& b, const QRect& area)
{
    int n = 0;
    const QRect inside = area & a.rect() & b.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    return n;
}

// Where they differ: the smallest rectangle holding every differing pixel of
// area (empty when none does), for a failure to say where to look.
inline QRect DifferingBounds(const QImage& a, const QImage& b, const QRect& area)
{
    QRect bounds;
    const QRect inside = area & a.rect() & b.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
