#pragma once

// What of one window needs its paint routine, and what a paint under way puts
// on the screen anyway. Only the window code includes this.

#include <QRect>
#include <QRegion>

class PaintRegions {
public:
    // Asks for area (client coordinates) to be painted; erase asks for its
    // background to be erased first.
    void AddUpdate(const QRegion& area, bool erase);
    // Takes back what was asked: all of it, or the part inside rect.
    void Validate();
    void Validate(const QRect& rect);
    // What needs the paint routine (client coordinates).
    const QRegion& Pending() const { return m_update; }

    // The paint routine is about to run for what is pending.
    void BeforePaintRoutine() { m_paintBegun = false; }
    // It has run. One that never began a paint would otherwise be asked
    // forever; one that did keeps what was asked for while it painted.
    void AfterPaintRoutine();

    // Beginning a paint takes what is pending and validates it: requests made
    // while painting start a new one.
    struct Paint {
        QRegion area;
        bool erase = false;
    };
    Paint BeginPaint();

    // While the widget paints, the area (widget coordinates) that this paint
    // presents anyway; asking to present it again would only paint it twice.
    void BeginShowing(const QRegion& widgetArea) { m_shownArea = widgetArea; }
    void EndShowing() { m_shownArea = QRegion(); }
    QRegion NotShownYet(const QRegion& widgetArea) const { return widgetArea - m_shownArea; }
    bool Showing() const { return !m_shownArea.isEmpty(); }

private:
    QRegion m_update;
    // The part of m_update that is erased first.
    QRegion m_erase;
    bool m_paintBegun = false;
    QRegion m_shownArea;
};
