#pragma once

// What a device context and the bitmaps selected into it reach of each other
// beyond what the program draws with: the pixels as a bitmap holds them, and
// which context holds which bitmap. Drawing-internal: both classes let only
// this at their private parts, so that their headers show the program's
// drawing alone.

#include <memory>

#include <QImage>

#include "platform/CBitmap.h"
#include "platform/CDC.h"

class BitmapAccess {
public:
    // The pixels as they are held, which may be a large picture's 8-bit form:
    // for reading only. Null when the bitmap holds none.
    static const QImage* HeldImage(const CBitmap& bitmap)
    {
        return bitmap.m_shared ? bitmap.m_shared : bitmap.m_image.get();
    }
    // The bitmap now reads image, which outlives it, until something draws
    // into it (a memory context's first bitmap).
    static void HoldShared(CBitmap& bitmap, const QImage& image)
    {
        bitmap.m_image.reset();
        bitmap.m_shared = &image;
    }

    static CDC* SelectedInto(const CBitmap& bitmap) { return bitmap.m_selectedInto; }
    static void SetSelectedInto(CBitmap& bitmap, CDC* dc) { bitmap.m_selectedInto = dc; }
    // The context no longer has bitmap selected: it is going.
    static void ForgetSelection(CDC& dc, const CBitmap* bitmap)
    {
        if (dc.m_selected == bitmap)
            dc.m_selected = nullptr;
    }
};
