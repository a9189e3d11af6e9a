/*
 * Lends a window's surface to a device context for the context's lifetime: construction attaches
 * it, destruction presents the result and then detaches. Without a WindowImpl nothing is attached
 * or presented.
 */
#include "platform/WindowDCs.h"

#include <QRect>
#include <QRegion>

#include "platform/CWnd.h"
#include "platform/WindowImpl.h"

CClientDC::CClientDC(CWnd* pWnd) : m_wnd(pWnd)
{
    if (WindowImpl* impl = WindowImpl::Of(pWnd)) {
        impl->EnsureSurface();
        AttachSurface(&impl->Surface(), nullptr, &impl->Pictures());
    }
}

CClientDC::~CClientDC()
{
    // Drawing reaches the screen when the context is released, and only the
    // touched area is presented: this is never a repaint.
    if (WindowImpl* impl = WindowImpl::Of(m_wnd))
        impl->Present(TouchedRegion());
    DetachSurface();
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_wnd(pWnd)
{
    WindowImpl* impl = WindowImpl::Of(pWnd);
    if (!impl)
        return;
    impl->EnsureSurface();
    const PaintRegions::Paint paint = impl->Regions().BeginPaint();
    const QRect bounds = paint.area.boundingRect();
    // CRect's right is exclusive but QRect::right() is not: left 10 and width 5 give 15 here, not
    // 14.
    m_rcPaint = CRect(bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                      bounds.top() + bounds.height());
    AttachSurface(&impl->Surface(), &paint.area, &impl->Pictures());
    // The handler receives this context to draw in, so the surface is attached first; a zero
    // answer leaves m_fErase TRUE.
    if (paint.erase)
        m_fErase = pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this))) ? FALSE : TRUE;
}

CPaintDC::~CPaintDC()
{
    // Presents the whole bounding rectangle, drawn on or not.
    if (WindowImpl* impl = WindowImpl::Of(m_wnd))
        impl->Present(QRect(m_rcPaint.left, m_rcPaint.top, m_rcPaint.Width(), m_rcPaint.Height()));
    DetachSurface();
}
