#include "platform/FrameResources.h"

#include "platform/CFrameWnd.h"
#include "platform/FixedOuterSize.h"
#include "platform/FrameAccelerators.h"
#include "platform/FrameMenu.h"
#include "platform/IconResource.h"
#include "platform/Resources.h"
#include "platform/WindowWidget.h"

std::string FrameTitleFromResource(UINT nIDResource)
{
    std::string strings;
    LoadResourceString(nIDResource, strings);
    return strings.substr(0, strings.find('\n'));
}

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
    // Without a sizing border the size asked for at creation is the outer
    // size for good, whatever the window manager's decoration takes of it.
    if (!(style & WS_THICKFRAME))
        new FixedOuterSize(w, w->size());
    // The icon group of the window's class: the small picture for the title
    // and task bars, the large one for task switching.
    if (const UINT icon = w->ClassIconId())
        w->setWindowIcon(LoadIconResource(icon));
}

void AttachFrameMenuAndKeys(CFrameWnd& frame, UINT nIDResource)
{
    WindowWidget* widget = WidgetOf(&frame);
    if (!widget)
        return;
    if (const MenuResource* menu = FindMenuResource(nIDResource)) {
        // The bar takes its height from the client area: the view shrinks.
        widget->SetMenuBar(BuildFrameMenuBar(frame, *menu));
        frame.RecalcLayout();
    }
    if (const AcceleratorResource* table = FindAcceleratorResource(nIDResource))
        InstallFrameAccelerators(frame, *table);
}
