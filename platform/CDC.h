#pragma once

// The device context: what the program draws through. A window's context draws
// on that window's off-screen surface; a memory context draws on the bitmap
// selected into it. No toolkit header: scene/ and app/ include this.

#include <memory>

#include "platform/WinTypes.h"

class CBitmap;
class SurfaceChanges;
class SurfacePicture;
class QImage;
class QRect;
class QRegion;

class CDC {
public:
    CDC();  // a context with nothing to draw on
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Makes this a memory context; pDC may be null (the screen). Like the
    // window system's, it starts with a 1 x 1 bitmap of its own selected.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Memory contexts only. Returns the previous selection, or null when the
    // bitmap cannot be selected (empty, or selected into another context).
    CBitmap* SelectObject(CBitmap* pBitmap);

    // SRCCOPY only: an opaque copy of every pixel of the rectangle, clipped to
    // the source, the destination and the destination's clip region.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);

    COLORREF SetTextColor(COLORREF crColor);  // returns the previous colour
    COLORREF GetTextColor() const;
    COLORREF GetBkColor() const;
    // OPAQUE (the default, white) fills each text's cell box with the background
    // colour first; TRANSPARENT draws the glyphs alone. Returns the previous
    // mode, or 0 for an unknown one.
    int SetBkMode(int nBkMode);
    int GetBkMode() const;

    // CP932 bytes, drawn whole in the default font and the text colour, the
    // top-left corner of the first character cell at (x, y).
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;

    // Also makes color the background colour, as the framework's does.
    void FillSolidRect(const CRect& rect, COLORREF color);

protected:
    // What a context drawing on a surface it does not own keeps of it, for
    // drawing/SurfaceDC.h, which attaches one; a window's contexts are such.
    void ForgetSurface();
    // Black text on opaque white, as a context starts (one used again).
    void RestoreDefaults();
    QImage* m_surface = nullptr;
    std::unique_ptr<QRegion> m_clip{};
    std::unique_ptr<SurfaceChanges> m_touched{};  // only while a surface is attached
    SurfacePicture* m_pictures = nullptr;

private:
    // The bitmaps selected into the context reach it through this.
    friend class BitmapAccess;

    // What the context draws on (a selected picture as its 32-bit bitmap),
    // and what copies from it read (a large picture in its 8-bit form).
    QImage* Target() const;
    const QImage* Source() const;
    void Touch(const QRect& rect);
    void FillClipped(const QRect& rect, COLORREF color);

    bool m_memoryDC = false;
    CBitmap* m_selected = nullptr;
    std::unique_ptr<CBitmap> m_initialBitmap{};
    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
};
