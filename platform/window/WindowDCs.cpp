#include "platform/window/WindowDCs.h"

#include <QRect>
#include <QRegion>

#include "platform/CWnd.h"
#include "platform/window/WindowRecord.h"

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
    if (WindowRecord* impl = WindowRecord::Of(m_wnd)) {
        impl->EnsureSurface();
        AttachSurface(&impl->Surface(), nullptr, &impl->Pictures());
        m_drawing = true;
    }
}

void CClientDC::End()
{
    // Drawing reaches the screen when the context is released, and only the
    // touched area is presented: this is never a repaint.
    if (WindowRecord* impl = m_drawing ? WindowRecord::Of(m_wnd) : nullptr)
        impl->PresentNow(TouchedRuns());
    DetachSurface();
    m_drawing = false;
}

void CClientDC::Abandon()
{
    DetachSurface();
    m_drawing = false;
    m_wnd = nullptr;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_wnd(pWnd)
{
    WindowRecord* impl = WindowRecord::Of(pWnd);
    if (!impl)
        return;
    const PaintRequests::Paint paint = impl->Regions().BeginPaint();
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
    if (WindowRecord* impl = WindowRecord::Of(m_wnd))
        impl->Present(QRect(m_rcPaint.left, m_rcPaint.top, m_rcPaint.Width(), m_rcPaint.Height()));
    DetachSurface();
}
