#pragma once

// Decoded pictures of the program's resources, shared by every load.
// Platform-internal: it hands out the toolkit's image type.

#include <QImage>

#include "platform/WinTypes.h"

// The picture resource with this number as a 32-bit screen image
// (QImage::Format_RGB32), or a null image when there is none. The file is
// decoded once per process; every call returns an implicitly shared copy, so a
// caller that draws into it detaches and never changes what the next caller gets.
QImage LoadPictureResource(UINT id);
