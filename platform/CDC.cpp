/*
 * Fills solid rectangles on a borrowed image, within an optional clip region copied at attach, and
 * tracks the bounds they touched; the text calls draw nothing.
 */
#include "platform/CDC.h"
#include <QImage>
#include <QPainter>
#include <QRegion>
CDC::CDC() = default;
CDC::~CDC() { delete m_clip; }
void CDC::AttachSurface(QImage* s, const QRegion* clip) { m_surface = s; delete m_clip; m_clip = clip ? new QRegion(*clip) : nullptr; ResetTouched(); }
void CDC::DetachSurface() { m_surface = nullptr; }
QRect CDC::TouchedBounds() const { return QRect(QPoint(m_l, m_t), QPoint(m_r - 1, m_b - 1)); }
void CDC::ResetTouched() { m_l = m_t = m_r = m_b = 0; }
void CDC::FillSolidRect(const CRect& r, COLORREF c)
{
    if (!m_surface) return;
    QPainter p(m_surface);
    if (m_clip) p.setClipRegion(*m_clip);
    p.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    // Right and bottom are stored exclusive, QRect's are inclusive: filling columns 2 to 4 stores
    // 2 and 5. All zeros reads back as empty, which united() ignores.
    QRect t = TouchedBounds().united(QRect(r.left, r.top, r.Width(), r.Height())).intersected(m_surface->rect());
    m_l = t.left(); m_t = t.top(); m_r = t.right() + 1; m_b = t.bottom() + 1;
}
BOOL CDC::TextOut(int, int, LPCSTR, int) { return TRUE; }
int CDC::SetBkMode(int) { return 0; }
COLORREF CDC::SetTextColor(COLORREF) { return 0; }
