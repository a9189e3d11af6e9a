#include "platform/FrameResources.h"

#include "platform/CFrameWnd.h"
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
    if (!(style & WS_THICKFRAME))
        w->setFixedSize(w->size());
}

void AttachFrameMenuAndKeys(CFrameWnd&, UINT) {}
