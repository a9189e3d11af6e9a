#include "platform/framework/FrameResources.h"

#include <QPointer>

#include "platform/CFrameWnd.h"
#include "platform/CCmdTarget.h"
#include "platform/window/FixedOuterSize.h"
#include "platform/window/OwnTitleBar.h"
#include "platform/window/wayland/WaylandTitleBars.h"
#include "platform/framework/FrameAccelerators.h"
#include "platform/framework/FrameMenu.h"
#include "platform/resources/IconResource.h"
#include "platform/ResourceLookup.h"
#include "platform/window/WindowWidget.h"
#include "platform/window/x11/X11DesktopEntry.h"

std::string FrameTitleFromResource(UINT nIDResource)
{
    std::string strings;
    LoadResourceString(nIDResource, strings);
    return strings.substr(0, strings.find('\n'));
}

namespace {

// The least size of the frame's widget (inside the window system's
// decorations) that leaves the view its least client area: that area, with
// what the view's widget holds around its client area (its sunken edge) and
// what the frame's holds around its own (the menu bar, an edge). Empty where
// the frame asks for no least view size.
QSize LeastFrameWidgetSize(const CFrameWnd& frame)
{
    const CSize least = frame.GetMinViewSize();
    const WindowWidget* widget = WidgetOf(&frame);
    if (!widget || (least.cx <= 0 && least.cy <= 0))
        return QSize();
    CRect client;
    frame.GetClientRect(&client);
    QSize size = QSize(least.cx, least.cy) + widget->size() - QSize(client.Width(), client.Height());
    if (const CWnd* view = frame.GetDescendantWindow(AFX_IDW_PANE_FIRST))
        if (const WindowWidget* pane = WidgetOf(view)) {
            CRect viewClient;
            view->GetClientRect(&viewClient);
            size += pane->size() - QSize(viewClient.Width(), viewClient.Height());
        }
    return size;
}

}  // namespace

void ApplyFrameStyle(CFrameWnd& frame, DWORD style)
{
    WindowWidget* w = WidgetOf(&frame);
    if (!w)
        return;
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    w->setWindowFlags(flags);
    NameDesktopEntryOnX11(w);
    // Where the compositor draws no title bar, the window carries its own,
    // which counts in the outer size as the desktop's would.
    if (ProgramDrawsTitleBars())
        w->SetTitleBar(new OwnTitleBar(w, (style & WS_MINIMIZEBOX) != 0));
    // Without a sizing border the size asked for at creation is the outer
    // size for good, as long as the decorations leave the view its least
    // client area.
    if (!(style & WS_THICKFRAME)) {
        const QPointer<WindowWidget> widget = w;
        new FixedOuterSize(w, w->size(), [widget] {
            // A widget whose window is being destroyed has no frame any more.
            const auto* owner = widget ? dynamic_cast<const CFrameWnd*>(widget->Owner()) : nullptr;
            return owner ? LeastFrameWidgetSize(*owner) : QSize();
        });
    }
    // The icon group of the window's class: the small picture for the title
    // and task bars, the large one for task switching.
    if (const UINT icon = w->ClassIconId())
        w->setWindowIcon(LoadIconResource(icon));
}

namespace {

// The frame behind a widget, or nullptr once its window is gone.
CFrameWnd* FrameOf(const QPointer<WindowWidget>& widget)
{
    return widget ? static_cast<CFrameWnd*>(widget->Owner()) : nullptr;
}

}  // namespace

FrameCommandRoute CommandRouteOf(CFrameWnd& frame)
{
    const QPointer<WindowWidget> window = WidgetOf(&frame);
    return FrameCommandRoute{
        [window](UINT id) {
            if (CFrameWnd* target = FrameOf(window))
                target->RouteCommand(id);
        },
        [window](UINT id) {
            CFrameWnd* target = FrameOf(window);
            return target && QueryCommandEnabled(*target, id);
        },
    };
}

void AttachFrameMenuAndKeys(CFrameWnd& frame, UINT nIDResource)
{
    WindowWidget* widget = WidgetOf(&frame);
    if (!widget)
        return;
    const FrameCommandRoute commands = CommandRouteOf(frame);
    if (const MenuResource* menu = FindMenuResource(nIDResource)) {
        // The bar takes its height from the client area: the view shrinks.
        widget->SetMenuBar(BuildFrameMenuBar(*widget, *menu, commands));
        frame.RecalcLayout();
    }
    if (const AcceleratorResource* table = FindAcceleratorResource(nIDResource))
        InstallFrameAccelerators(*widget, *table, commands);
}
