#include "platform/FrameAccelerators.h"

#include <QPointer>
#include <QShortcut>

#include "platform/CFrameWnd.h"
#include "platform/ResourceText.h"
#include "platform/WindowImpl.h"

void InstallFrameAccelerators(CFrameWnd& frame, const AcceleratorResource& table)
{
    WindowImpl* impl = WindowImpl::Of(&frame);
    if (!impl)
        return;
    const QPointer<WindowWidget> widget = impl->m_widget;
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
            if (widget && widget->Impl())
                static_cast<CFrameWnd*>(widget->Impl()->m_owner)->RouteCommand(id);
        });
    }
}
