#pragma once

// Decoded pictures of the program's resources, shared by every load.
// Platform-internal: it hands out the toolkit's image type.

#include <QImage>

#include "platform/WinTypes.h"

// The picture resource with this number as device contexts read it, or a
// null image when there is none: a large picture with a palette (the track)
// in its stored 8-bit form (QImage::Format_Indexed8), a quarter of its size at
// 32 bits; every other one as a 32-bit screen image (QImage::Format_RGB32).
// The file is decoded once per process; every call returns an implicitly
// shared copy, so a caller that draws into it detaches and never changes what
// the next caller gets.
QImage LoadPictureResource(UINT id);

// The same, held by the cache for the life of the process: a load that only
// reads the picture takes no copy of it. Null when there is none.
const QImage* SharedPictureResource(UINT id);

// The same picture as a 32-bit screen image, made once when first asked for.
QImage LoadPictureResource32(UINT id);

// Whether a picture's pixels are kept in their 8-bit form.
bool KeepsIndexedForm(const QImage& decoded);
