#include "platform/FrameMenu.h"

#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>

#include "platform/CFrameWnd.h"
#include "platform/MenuItemAccessible.h"
#include "platform/ResourceText.h"
#include "platform/WindowWidget.h"

namespace {

// The frame behind a widget, or nullptr once its window is gone.
CFrameWnd* FrameOf(const QPointer<WindowWidget>& widget)
{
    return widget ? static_cast<CFrameWnd*>(widget->Owner()) : nullptr;
}

void AddPopup(QMenuBar& bar, const MenuPopupResource& popup, const QPointer<WindowWidget>& frame)
{
    QMenu* menu = bar.addMenu(ResourceQString(popup.text));
    // A reader names an open menu by this; the toolkit would leave it empty.
    menu->setAccessibleName(SpokenMenuTitle(menu->title()));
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
        QObject::connect(action, &QAction::triggered, action, [frame, id] {
            // As a window system posts a menu's command: it arrives after the
            // menu has closed, so a command that opens a modal box or closes
            // the window does so outside the menu's own handling.
            QMetaObject::invokeMethod(
                frame,
                [frame, id] {
                    if (CFrameWnd* target = FrameOf(frame))
                        target->RouteCommand(id);
                },
                Qt::QueuedConnection);
        });
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, frame] {
        CFrameWnd* target = FrameOf(frame);
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                action->setEnabled(target && QueryCommandEnabled(*target, action->data().toUInt()));
    });
}

}  // namespace

QMenuBar* BuildFrameMenuBar(CFrameWnd& frame, const MenuResource& menu)
{
    const QPointer<WindowWidget> widget = WidgetOf(&frame);
    if (!widget)
        return nullptr;
    auto* bar = new QMenuBar(widget);
    // The bar belongs inside the window, part of its fixed outer size, also
    // where the desktop offers a global menu.
    bar->setNativeMenuBar(false);
    for (const MenuPopupResource& popup : menu.popups)
        AddPopup(*bar, popup, widget);
    return bar;
}
