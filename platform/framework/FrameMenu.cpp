#include "platform/framework/FrameMenu.h"

#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>

#include "platform/resources/ResourceText.h"
#include "platform/window/WindowWidget.h"

namespace {

void AddPopup(QMenuBar& bar, const MenuPopupResource& popup, const QPointer<WindowWidget>& frame,
              const FrameCommandRoute& commands)
{
    QMenu* menu = bar.addMenu(ResourceQString(popup.text));
    for (const MenuItemResource& item : popup.items) {
        if (item.kind == MenuItemKind::Separator) {
            menu->addSeparator();
            continue;
        }
        // The menu draws the text after the tab right-aligned, as a shortcut
        // label would be, without the action owning that key.
        QAction* action = menu->addAction(ResourceQString(item.text));
        action->setData(item.id);
        const UINT id = item.id;
        const auto route = commands.route;
        QObject::connect(action, &QAction::triggered, action, [frame, id, route] {
            // As a window system posts a menu's command: it arrives after the
            // menu has closed, so a command that opens a modal box or closes
            // the window does so outside the menu's own handling.
            QMetaObject::invokeMethod(
                frame,
                [id, route] { route(id); },
                Qt::QueuedConnection);
        });
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, enabled = commands.enabled] {
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                action->setEnabled(enabled(action->data().toUInt()));
    });
}

}  // namespace

QMenuBar* BuildFrameMenuBar(WindowWidget& frame, const MenuResource& menu,
                            const FrameCommandRoute& commands)
{
    const QPointer<WindowWidget> widget = &frame;
    auto* bar = new QMenuBar(widget);
    // The bar belongs inside the window, part of its fixed outer size, also
    // where the desktop offers a global menu.
    bar->setNativeMenuBar(false);
    for (const MenuPopupResource& popup : menu.popups)
        AddPopup(*bar, popup, widget, commands);
    return bar;
}
