/*
 * Gathers repaint and erase requests until a paint takes them or they are validated.
 */
#include "platform/window/PaintRequests.h"

void PaintRequests::AddUpdate(const QRegion& area, bool erase)
{
    m_update += area;
    if (erase)
        m_erase += area;
}

void PaintRequests::Validate()
{
    m_update = QRegion();
    m_erase = QRegion();
}

void PaintRequests::Validate(const QRect& rect)
{
    m_update -= rect;
    m_erase -= rect;
}

void PaintRequests::AfterPaintRoutine()
{
    if (!m_paintBegun)
        Validate();
}

PaintRequests::Paint PaintRequests::BeginPaint()
{
    // Copied before Validate empties both regions; erase is one flag for the whole area.
    Paint paint{m_update, !m_erase.isEmpty()};
    m_paintBegun = true;
    Validate();
    return paint;
}
