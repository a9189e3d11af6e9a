#pragma once

// Finding a small picture on a grabbed part of the screen.

#include <QImage>
#include <QPoint>

#include <optional>

// Where picture's opaque pixels all show with their own colour in image; its
// transparent pixels may show anything.
std::optional<QPoint> FindPicture(const QImage& image, const QImage& picture);

// A picture cut down to the bounding box of its pixels that differ from
// its top-left pixel: a rendered text without the margins around it.
QImage InkOnly(const QImage& picture);
