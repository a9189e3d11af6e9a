#pragma once

// An off-screen surface, filled with one colour, and a device context that
// draws on it: what a window's surface is to the drawing code.

#include <QImage>
#include <QRegion>

#include "platform/CDC.h"
#include "platform/drawing/SurfaceDC.h"

struct DrawingSurface {
    QImage image;
    SurfaceDC dc;
    DrawingSurface(int w, int h, QRgb fill, const QRegion* clip = nullptr)
        : image(w, h, QImage::Format_RGB32)
    {
        image.fill(fill);
        dc.AttachSurface(&image, clip);
    }
};
