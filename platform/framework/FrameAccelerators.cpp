#include "platform/framework/FrameAccelerators.h"

#include <QShortcut>

#include "platform/resources/ResourceText.h"
#include "platform/window/WindowWidget.h"

void InstallFrameAccelerators(WindowWidget& frame, const AcceleratorResource& table,
                              const FrameCommandRoute& commands)
{
    WindowWidget* const widget = &frame;
    for (const AcceleratorEntry& entry : table.entries) {
        const QKeySequence keys = AcceleratorKeySequence(entry);
        if (keys.isEmpty())
            continue;
        // A window shortcut matches only while its window is active; an open
        // popup menu or a modal box is then the active window instead.
        auto* shortcut = new QShortcut(keys, widget, nullptr, nullptr, Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        const UINT id = entry.command;
        QObject::connect(shortcut, &QShortcut::activated, shortcut,
                         [id, route = commands.route] { route(id); });
    }
}
