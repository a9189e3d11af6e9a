#pragma once

// Where a window's direct present lands: its top-level window, that window's
// backing store, whether the window is on the screen, where the client area
// lies in it and the part of it that nothing covers. A race tick presents
// every 10 ms, and working these out each time cost more than the present
// itself; they change only when a widget on the way moves, is resized,
// shown, hidden, restacked or reparented, or when the window is exposed or
// made anew, so they are worked out once and again only after such an event.
// The widget's own events come from its window code (WindowWidget), which
// sees them anyway: a filter on the widget would also be asked about every
// timer tick it gets.

#include <optional>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QWindow>

class QBackingStore;

class PresentPlace : public QObject {
public:
    struct Place {
        QPointer<QWidget> top;
        QPointer<QWindow> handle;
        QBackingStore* store = nullptr;
        // The window is exposed, has its store and the widget is visible.
        bool onScreen = false;
        QPoint widgetInWindow;
        // The client area's top left in the top-level window.
        QPoint origin;
        // What the screen shows of the widget in the window when nothing
        // lies over it; empty when a child or sibling reaches into it, and
        // only the toolkit's visible region tells.
        std::optional<QRect> uncovered;
    };

    // The place of widget's client area, whose top left lies at clientInWidget.
    const Place& Of(QWidget* widget, QPoint clientInWidget);
    // What the place depends on has changed in a way no event tells (the
    // client area's own edge, for one).
    void Forget() { m_known = false; }
    // Whether event, on the widget or on one on its way, changes the place.
    static bool Changes(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QObject* object);

    bool m_known = false;
    QPointer<QWidget> m_widget;
    QPoint m_clientInWidget;
    Place m_place;
};
