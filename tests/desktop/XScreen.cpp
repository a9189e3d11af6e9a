/*
 * Reads pixels and window positions from an X server over one connection held for the object's
 * life. If the display cannot be opened, Grab gives black pictures and MappedWindowRect gives
 * nothing.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A window that goes away between two requests is an ordinary event in these
// tests; Xlib's default handler would end the test program for it.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XScreen::XScreen(const std::string& display)
{
    // The handler applies to the whole process. With it, a failed request comes back as a null or
    // zero result, which the methods below test.
    XSetErrorHandler(IgnoreError);
    m_display = XOpenDisplay(display.c_str());
    if (m_display) {
        const int screen = DefaultScreen(m_display);
        m_screen = QRect(0, 0, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen));
    }
}

XScreen::~XScreen()
{
    if (m_display)
        XCloseDisplay(m_display);
}

QImage XScreen::Grab(const QRect& rect) const
{
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(0xFF000000);
    // XGetImage fails for an area reaching beyond the root window, so only the visible part is
    // requested and the rest stays black.
    const QRect inside = rect & m_screen;
    if (!m_display || inside.isEmpty())
        return image;
    XImage* x = XGetImage(m_display, DefaultRootWindow(m_display), inside.x(), inside.y(),
                          static_cast<unsigned>(inside.width()),
                          static_cast<unsigned>(inside.height()), AllPlanes, ZPixmap);
    if (!x)
        return image;
    // For a rect starting at x = -10, inside starts at 0 and dx is 10: the first grabbed column
    // lands in image column 10.
    const int dx = inside.x() - rect.x();
    const int dy = inside.y() - rect.y();
    for (int y = 0; y < inside.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y + dy));
        for (int xx = 0; xx < inside.width(); ++xx) {
            const unsigned long p = XGetPixel(x, xx, y);
            line[xx + dx] = 0xFF000000 | static_cast<QRgb>(p & 0xFFFFFF);
        }
    }
    XDestroyImage(x);
    return image;
}

std::optional<QRect> XScreen::MappedWindowRect(unsigned long window) const
{
    if (!m_display)
        return std::nullopt;
    XWindowAttributes a;
    if (!XGetWindowAttributes(m_display, window, &a) || a.map_state != IsViewable)
        return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's own origin is translated to the root.
    if (!XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y,
                               &child))
        return std::nullopt;
    return QRect(x, y, a.width, a.height);
}
