// A window's painting: the requests for it, the paint routine run now, and
// the device contexts handed out on the client area.

#include "platform/CWnd.h"

#include <QRegion>

#include "platform/window/WindowDCs.h"
#include "platform/window/WindowRecord.h"

namespace {

// A RECT's right and bottom lie just outside it, so plain differences give the size: {10, 10, 30,
// 20} becomes 20 by 10 pixels.
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

void CWnd::InvalidateRect(const RECT* lpRect, BOOL bErase)
{
    if (!m_record->Widget())
        return;
    CRect client;
    GetClientRect(&client);
    // A null rectangle stands for the whole client area.
    const QRect r = lpRect ? ToQRect(*lpRect) : ToQRect(client);
    m_record->Surface().AddUpdate(QRegion(r), bErase != FALSE);
}

void CWnd::ValidateRect(const RECT* lpRect)
{
    if (lpRect)
        m_record->Surface().Regions().Validate(ToQRect(*lpRect));
    else
        m_record->Surface().Regions().Validate();
}

void CWnd::UpdateWindow() { m_record->Surface().PaintPending(); }

BOOL CWnd::GetUpdateRect(RECT* lpRect, BOOL) const
{
    const QRegion& pending = m_record->Surface().Regions().Pending();
    const QRect r = pending.boundingRect();
    // Built from width and height because QRect::right() is the last pixel inside, one less than a
    // RECT's right.
    if (lpRect)
        *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return pending.isEmpty() ? FALSE : TRUE;
}

CDC* CWnd::GetDC()
{
    if (!m_record->Widget())
        return nullptr;
    // The surface's own context is lent first; when it has none to lend, the caller gets a new one
    // and must hand it to ReleaseDC.
    if (CDC* kept = m_record->Surface().LendDC())
        return kept;
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (!pDC)
        return 0;
    // A context the surface does not take back came from new in GetDC, and is deleted.
    if (!m_record->Surface().TakeBackDC(pDC))
        delete pDC;
    return 1;
}
