#include "platform/FrameResources.h"

#include "platform/CFrameWnd.h"
#include "platform/FixedOuterSize.h"
#include "platform/FrameAccelerators.h"
#include "platform/FrameMenu.h"
#include "platform/IconResource.h"
#include "platform/Resources.h"
#include "platform/WindowImpl.h"

std::string FrameTitleFromResource(UINT nIDResource)
{
    std::string strings;
    LoadResourceString(nIDResource, strings);
    return strings.substr(0, strings.find('\n'));
}

void ApplyFrameStyle(CFrameWnd& frame, DWORD style)
{
    WindowImpl* impl = WindowImpl::Of(&frame);
    if (!impl)
        return;
    QWidget* w = impl->m_widget;
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    w->setWindowFlags(flags);
    // Without a sizing border the size asked for at creation is the outer
    // size for good, as long as the decorations leave the view its least
    // client area.
    if (!(style & WS_THICKFRAME)) {
        CFrameWnd* owner = &frame;
        QPointer<WindowWidget> widget = impl->m_widget;
        new FixedOuterSize(w, w->size(), [owner, widget] {
            // A window being destroyed no longer has its frame object.
            if (!widget || !widget->Impl())
                return QSize();
            const CSize least = owner->GetMinFrameSize();
            return QSize(least.cx, least.cy);
        });
    }
    // The icon group of the window's class: the small picture for the title
    // and task bars, the large one for task switching.
    if (impl->m_class.iconId != 0)
        w->setWindowIcon(LoadIconResource(impl->m_class.iconId));
}

void AttachFrameMenuAndKeys(CFrameWnd& frame, UINT nIDResource)
{
    WindowImpl* impl = WindowImpl::Of(&frame);
    if (!impl)
        return;
    if (const MenuResource* menu = FindMenuResource(nIDResource)) {
        impl->m_widget->SetMenuBar(BuildFrameMenuBar(frame, *menu));
        // The bar takes its height from the client area: the view shrinks.
        impl->SyncSurfaceSize();
        frame.RecalcLayout();
    }
    if (const AcceleratorResource* table = FindAcceleratorResource(nIDResource))
        InstallFrameAccelerators(frame, *table);
}
