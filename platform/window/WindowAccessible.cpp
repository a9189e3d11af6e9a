#include "platform/window/WindowAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "platform/window/WindowWidget.h"

namespace {

// A window of the program is a plain client area to the toolkit: without a
// name of its own it would read as an unnamed filler.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(WindowWidget* widget) : QAccessibleWidget(widget, QAccessible::Client)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return Window()->windowTitle();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.busy = Window()->AccessibleBusy();
        return s;
    }

private:
    WindowWidget* Window() const { return static_cast<WindowWidget*>(widget()); }
};

QAccessibleInterface* WindowAccessibleFactory(const QString&, QObject* object)
{
    auto* widget = dynamic_cast<WindowWidget*>(object);
    if (!widget || widget->isWindow())
        return nullptr;
    return new WindowAccessible(widget);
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

void NotifyAccessibleNameChanged(WindowWidget* widget)
{
    if (!widget || widget->isWindow())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void NotifyAccessibleBusyChanged(WindowWidget* widget)
{
    if (!widget || widget->isWindow())
        return;
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}
