#include "platform/window/WindowDCs.h"

#include <QRect>
#include <QRegion>

#include "platform/window/WindowSurface.h"

CClientDC::CClientDC(CWnd* pWnd) : m_wnd(pWnd)
{
    Begin();
}

CClientDC::~CClientDC()
{
    End();
}

void CClientDC::Begin()
{
    if (m_drawing)
        return;
    RestoreDefaults();
    if (WindowSurface* surface = WindowSurface::Of(m_wnd)) {
        surface->Ensure();
        AttachSurface(&surface->Image(), nullptr, &surface->Pictures());
        m_drawing = true;
    }
}

void CClientDC::End()
{
    // Drawing reaches the screen when the context is released, and only the
    // touched area is presented: this is never a repaint.
    if (WindowSurface* surface = m_drawing ? WindowSurface::Of(m_wnd) : nullptr)
        surface->PresentNow(TouchedRuns());
    DetachSurface();
    m_drawing = false;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_wnd(pWnd)
{
    WindowSurface* surface = WindowSurface::Of(pWnd);
    if (!surface)
        return;
    const PaintRequests::Paint paint = surface->Regions().BeginPaint();
    const QRect bounds = paint.area.boundingRect();
    m_rcPaint = CRect(bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                      bounds.top() + bounds.height());
    // A frame's paint under the view that covers it shows nothing: while the
    // window has no surface yet, such a paint draws through an empty clip
    // onto none, and the paint routine paints the surface once it is made.
    if (surface->Image().isNull() &&
        paint.area.subtracted(surface->Host().CoveredByChildren()).isEmpty()) {
        surface->DeferPaintUnderChildren();
        const QRegion nothing;
        AttachSurface(&surface->Image(), &nothing, &surface->Pictures());
    } else {
        surface->Ensure();
        AttachSurface(&surface->Image(), &paint.area, &surface->Pictures());
    }
    if (paint.erase)
        m_fErase = surface->Host().EraseBackground(this) ? FALSE : TRUE;
}

CPaintDC::~CPaintDC()
{
    if (WindowSurface* surface = WindowSurface::Of(m_wnd))
        surface->Present(QRect(m_rcPaint.left, m_rcPaint.top, m_rcPaint.Width(), m_rcPaint.Height()));
    DetachSurface();
}
