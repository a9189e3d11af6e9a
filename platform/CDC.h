#pragma once
// TEMPORARY stand-in until the drawing layer lands.
#include "platform/WinTypes.h"
class QImage;
class QRegion;
class QRect;
class CBitmap;
class CDC {
public:
    CDC();
    virtual ~CDC();
    void FillSolidRect(const CRect& rect, COLORREF color);
    void AttachSurface(QImage* surface, const QRegion* clip);
    void DetachSurface();
    QRect TouchedBounds() const;
    void ResetTouched();
    BOOL TextOut(int x, int y, LPCSTR s, int n);
    int SetBkMode(int);
    COLORREF SetTextColor(COLORREF);
private:
    QImage* m_surface = nullptr;
    QRegion* m_clip = nullptr;
    int m_l = 0, m_t = 0, m_r = 0, m_b = 0;
};
