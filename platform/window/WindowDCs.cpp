#include "platform/window/WindowDCs.h"

#include <QRect>
#include <QRegion>

#include "platform/CWnd.h"
#include "platform/window/WindowImpl.h"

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
        impl->PresentNow(TouchedRegion());
    DetachSurface();
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_wnd(pWnd)
{
    WindowImpl* impl = WindowImpl::Of(pWnd);
    if (!impl)
        return;
    const PaintRegions::Paint paint = impl->Regions().BeginPaint();
    const QRect bounds = paint.area.boundingRect();
    m_rcPaint = CRect(bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                      bounds.top() + bounds.height());
    // A frame's paint under the view that covers it shows nothing: while the
    // window has no surface yet, such a paint draws through an empty clip
    // onto none, and the paint routine paints the surface once it is made.
    if (impl->Surface().isNull() && paint.area.subtracted(impl->CoveredByChildren()).isEmpty()) {
        impl->DeferPaintUnderChildren();
        const QRegion nothing;
        AttachSurface(&impl->Surface(), &nothing, &impl->Pictures());
    } else {
        impl->EnsureSurface();
        AttachSurface(&impl->Surface(), &paint.area, &impl->Pictures());
    }
    if (paint.erase)
        m_fErase = pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this))) ? FALSE : TRUE;
}

CPaintDC::~CPaintDC()
{
    if (WindowImpl* impl = WindowImpl::Of(m_wnd))
        impl->Present(QRect(m_rcPaint.left, m_rcPaint.top, m_rcPaint.Width(), m_rcPaint.Height()));
    DetachSurface();
}
