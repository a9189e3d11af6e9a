#include "platform/window/PresentPlace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The part of widget that the screen shows, in top's coordinates, when no
// other widget lies over it: its rectangle clipped to its parents'. Empty
// when a visible child of it, or a visible sibling stacked above it or above
// one of its parents, reaches into that part: then only the toolkit's visible
// region tells. Rectangles only: the toolkit's answer costs a region
// operation for every widget it passes.
std::optional<QRect> UncoveredInWindow(const QWidget* widget, const QWidget* top)
{
    QRect area = widget->rect();
    for (const QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        const auto* w = static_cast<const QWidget*>(child);
        if (!w->isWindow() && w->isVisible() && w->geometry().intersects(area))
            return std::nullopt;
    }
    const QWidget* current = widget;
    while (current != top) {
        const QWidget* parent = current->parentWidget();
        if (!parent || current->isWindow())
            return std::nullopt;
        area = area.translated(current->pos()) & parent->rect();
        // Children are stacked in the order of the list, the last on top.
        const QObjectList& siblings = parent->children();
        bool above = false;
        for (const QObject* sibling : siblings) {
            if (sibling == current) {
                above = true;
                continue;
            }
            if (!above || !sibling->isWidgetType())
                continue;
            const auto* w = static_cast<const QWidget*>(sibling);
            if (!w->isWindow() && w->isVisible() && w->geometry().intersects(area))
                return std::nullopt;
        }
        current = parent;
    }
    return area;
}

}  // namespace

const PresentPlace::Place& PresentPlace::Of(QWidget* widget, QPoint clientInWidget)
{
    // A window made anew tells its old one's end (an event), but the place
    // holds on to nothing that may have gone meanwhile.
    if (m_known && widget == m_widget && clientInWidget == m_clientInWidget && m_place.top &&
        (m_place.handle || !m_place.onScreen))
        return m_place;
    m_widget = widget;
    m_clientInWidget = clientInWidget;
    m_place = Place{};
    QWidget* top = widget->window();
    m_place.top = top;
    m_place.handle = top->windowHandle();
    m_place.store = top->backingStore();
    m_place.onScreen = m_place.handle && m_place.handle->isExposed() && m_place.store &&
                       widget->isVisible();
    m_place.widgetInWindow = widget->mapTo(top, QPoint(0, 0));
    m_place.origin = m_place.widgetInWindow + clientInWidget;
    m_place.uncovered = UncoveredInWindow(widget, top);
    // Every other widget whose change moves or covers the widget: its
    // children, its parents and their children (the siblings on the way).
    for (QObject* child : widget->children())
        if (child->isWidgetType())
            Watch(child);
    for (QWidget* w = widget; w != top && w->parentWidget(); w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        Watch(parent);
        for (QObject* sibling : parent->children())
            if (sibling->isWidgetType() && sibling != w)
                Watch(sibling);
    }
    if (m_place.handle)
        Watch(m_place.handle);
    m_known = true;
    return m_place;
}

void PresentPlace::Watch(QObject* object)
{
    // Installing again only moves the filter to the front: never twice.
    object->installEventFilter(this);
}

bool PresentPlace::Changes(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
    case QEvent::ParentAboutToChange:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
    case QEvent::PlatformSurface:
        return true;
    default:
        return false;
    }
}

bool PresentPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (Changes(event))
        m_known = false;
    return QObject::eventFilter(watched, event);
}
