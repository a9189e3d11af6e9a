#include "platform/framework/FrameAccelerators.h"

#include <QPointer>
#include <QShortcut>

#include "platform/CFrameWnd.h"
#include "platform/resources/ResourceText.h"
#include "platform/window/WindowWidget.h"

void InstallFrameAccelerators(CFrameWnd& frame, const AcceleratorResource& table)
{
    const QPointer<WindowWidget> widget = WidgetOf(&frame);
    if (!widget)
        return;
    for (const AcceleratorEntry& entry : table.entries) {
        const QKeySequence keys = AcceleratorKeySequence(entry);
        if (keys.isEmpty())
            continue;
        // A window shortcut matches only while its window is active; an open
        // popup menu or a modal box is then the active window instead.
        auto* shortcut = new QShortcut(keys, widget, nullptr, nullptr, Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        const UINT id = entry.command;
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [widget, id] {
            if (CWnd* owner = widget ? widget->Owner() : nullptr)
                static_cast<CFrameWnd*>(owner)->RouteCommand(id);
        });
    }
}
