#pragma once

// A device context that draws on a surface someone else holds: a window's
// contexts draw on the window's surface through it, and the drawing code's
// tests and benchmarks on images of their own. Drawing-internal: it names the
// toolkit's types; the program draws through CDC alone.

#include <QRect>
#include <QRegion>

#include <vector>

#include "platform/CDC.h"

class QImage;
class SurfacePicture;

class SurfaceDC : public CDC {
public:
    // The context draws on surface (which must outlive the attachment),
    // clipped to clip when given; the clip is copied. pictures, when given, is
    // the surface's record of the picture it shows (it must outlive the
    // attachment too): copies skip what it knows to be there already, and
    // every drawing keeps it true.
    void AttachSurface(QImage* surface, const QRegion* clip, SurfacePicture* pictures = nullptr);
    void DetachSurface();
    // What the drawing since the surface was attached (or the record was last
    // reset) wrote, in surface pixels and clipped: copies where they copied
    // (with a picture record, only what was not there already), text and
    // fills wherever they reach.
    QRect TouchedBounds() const;
    QRegion TouchedRegion() const;
    // The same as bands, top to bottom; the list holds until the next call.
    const std::vector<QRect>& TouchedRuns();
    void ResetTouched();
};
