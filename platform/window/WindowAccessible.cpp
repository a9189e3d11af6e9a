#include "platform/window/WindowAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "platform/window/AccessibleBusEvents.h"
#include "platform/window/MenuItemAccessible.h"
#include "platform/window/ViewTextAccessible.h"

namespace {

// A window of the program is a plain client area to the toolkit: without a
// name of its own it would read as an unnamed filler. Its reading is also its
// text, for a reader's review and for braille.
class WindowAccessible : public ViewTextAccessible {
public:
    explicit WindowAccessible(QWidget* widget) : ViewTextAccessible(widget, QAccessible::Client)
    {
    }
    using ViewTextAccessible::text;

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->windowTitle();
        if (t == QAccessible::Description)
            return Window()->AccessibleDescription();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.busy = Window()->AccessibleBusy();
        return s;
    }

private:
    // Made only for widgets that are one (the factory asks).
    const AccessibleWindow* Window() const { return dynamic_cast<const AccessibleWindow*>(widget()); }
};

// The main window is what a reader calls the application's frame, the window
// whose activation it follows; the toolkit would read a plain top-level
// widget as a filler.
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window)
    {
    }
};

QAccessibleInterface* WindowAccessibleFactory(const QString& className, QObject* object)
{
    if (QAccessibleInterface* item = MenuItemAccessibleFor(className, object))
        return item;
    auto* window = dynamic_cast<const AccessibleWindow*>(object);
    auto* widget = window ? qobject_cast<QWidget*>(object) : nullptr;
    if (!widget)
        return nullptr;
    if (widget->isWindow())
        return new FrameAccessible(widget);
    return new WindowAccessible(widget);
}

// The object a child window reads as, or nullptr for a top-level window.
QAccessibleInterface* ChildObject(QWidget* widget)
{
    if (!widget || widget->isWindow() || !QAccessible::isActive())
        return nullptr;
    return QAccessible::queryAccessibleInterface(widget);
}

}  // namespace

void InstallWindowAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&WindowAccessibleFactory);
        return true;
    }();
    static_cast<void>(installed);
}

void NotifyAccessibleNameChanged(QWidget* widget)
{
    if (QAccessibleInterface* object = ChildObject(widget))
        SendAccessibleNameChanged(object, widget->windowTitle());
}

void NotifyAccessibleDescriptionChanged(QWidget* widget)
{
    const auto* window = dynamic_cast<const AccessibleWindow*>(widget);
    if (QAccessibleInterface* object = window ? ChildObject(widget) : nullptr)
        SendAccessibleDescriptionChanged(object, window->AccessibleDescription());
}

void NotifyAccessibleBusyChanged(QWidget* widget)
{
    const auto* window = dynamic_cast<const AccessibleWindow*>(widget);
    if (QAccessibleInterface* object = window ? ChildObject(widget) : nullptr)
        SendAccessibleBusyChanged(object, window->AccessibleBusy());
}
