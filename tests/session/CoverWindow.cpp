/*
 * Draws a bare X window over a borrowed screen connection, which must outlive it because removal
 * uses that connection too.
 */
#include "CoverWindow.h"

// Qt before Xlib: Xlib defines names that Qt's headers use.
#include "XScreen.h"

#include <X11/Xlib.h>

CoverWindow::CoverWindow(const XScreen& screen, const QRect& rect, QRgb colour)
    : m_screen(screen)
{
    Display* d = m_screen.Handle();
    if (!d)
        return;
    XSetWindowAttributes a{};
    a.background_pixel = colour & 0xFFFFFF;
    a.override_redirect = True;
    m_window = XCreateWindow(d, DefaultRootWindow(d), rect.x(), rect.y(),
                             static_cast<unsigned>(rect.width()),
                             static_cast<unsigned>(rect.height()), 0, CopyFromParent,
                             InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
    XMapRaised(d, m_window);
    // Waits until the server has processed the requests, so the window is mapped on return.
    XSync(d, False);
}

CoverWindow::~CoverWindow() { Remove(); }

void CoverWindow::Remove()
{
    // Zero means never created or already removed, so the destructor can follow an explicit call.
    if (!m_window)
        return;
    XDestroyWindow(m_screen.Handle(), m_window);
    XSync(m_screen.Handle(), False);
    m_window = 0;
}
