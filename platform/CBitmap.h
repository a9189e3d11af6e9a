#pragma once

// A bitmap drawing object: a picture from the program's resources or a blank
// bitmap compatible with a device context. No toolkit header: scene/ includes
// this.

#include <memory>

#include "platform/WinTypes.h"

class CDC;
class QImage;

class CBitmap {
public:
    CBitmap();
    virtual ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // The picture resource with this number, as a 32-bit screen bitmap. Fails
    // when there is no such picture or this object already holds a bitmap.
    BOOL LoadBitmap(UINT nIDResource);
    // A black 32-bit bitmap of that size; pDC may be null (the screen).
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Fails while the bitmap is selected into a device context, as the
    // window system refuses to delete a selected object.
    BOOL DeleteObject();

    // Width and height in pixels; 0 x 0 when it holds no bitmap.
    CSize GetSize() const;

    // Platform-internal: the pixels as a 32-bit image, or null when it holds
    // no bitmap.
    QImage* Image();
    const QImage* Image() const;

private:
    // The device context it is selected into reaches it through this.
    friend class BitmapAccess;

    // A loaded picture is read where the picture cache holds it until
    // something draws into it or reads it as a 32-bit image; then the bitmap
    // holds a copy of its own.
    const QImage* m_shared = nullptr;
    std::unique_ptr<QImage> m_image;
    UINT m_resourceId = 0;  // the picture it was loaded from, if any
    CDC* m_selectedInto = nullptr;
};
