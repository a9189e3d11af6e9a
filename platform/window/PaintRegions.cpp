/*
 * Collects areas to repaint and erase; BeginPaint takes them and clears both, so requests made
 * during the paint survive AfterPaintRoutine, which clears only when no paint began.
 */
#include "platform/window/PaintRegions.h"

void PaintRegions::AddUpdate(const QRegion& area, bool erase)
{
    m_update += area;
    if (erase)
        m_erase += area;
}

void PaintRegions::Validate()
{
    m_update = QRegion();
    m_erase = QRegion();
}

void PaintRegions::Validate(const QRect& rect)
{
    m_update -= rect;
    m_erase -= rect;
}

void PaintRegions::AfterPaintRoutine()
{
    if (!m_paintBegun)
        Validate();
}

PaintRegions::Paint PaintRegions::BeginPaint()
{
    Paint paint{m_update, !m_erase.isEmpty()};
    m_paintBegun = true;
    Validate();
    return paint;
}
