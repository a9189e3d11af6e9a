#pragma once

// The device contexts made for a window: they find the window's surface by
// the window (WindowSurface), and draw and present through it alone.

#include "platform/drawing/SurfaceDC.h"

class CWnd;

// A device context on a window's whole client area, outside the paint cycle:
// what it draws is presented when it is released.
class CClientDC : public SurfaceDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

private:
    void Begin();
    void End();

    CWnd* m_wnd = nullptr;
    bool m_drawing = false;
};

// The device context of one paint: clipped to the area that needs painting,
// which it validates; it erases that area first when erasing was asked for.
class CPaintDC : public SurfaceDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    BOOL m_fErase = FALSE;  // whether the background still needs erasing
    CRect m_rcPaint;        // bounds of the area being painted

private:
    CWnd* m_wnd = nullptr;
};
