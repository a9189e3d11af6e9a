/*
 * Reads the state of an X screen over a private Xlib connection and turns it into Qt values. The
 * constructor opens the connection and records the size of the default screen, which later bounds
 * each grab. Methods that query the server first test the connection pointer, so a failed open or
 * an earlier close yields a black image, an empty optional or false. Window properties with a
 * fixed type go through one helper that copies them out of Xlib's memory.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <thread>
#include <vector>

namespace {

// A window that goes away between two requests is an ordinary event in these
// tests; Xlib's default handler would end the test program for it.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// A property of 32-bit items, or nothing when the window has no such property.
std::optional<std::vector<long>> CardinalProperty(Display* display, Window window,
                                                  const char* name, Atom type)
{
    const Atom property = XInternAtom(display, name, False);
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Asks for at most 16 items from offset 0 and leaves the property in place (the first False is
    // the delete flag).
    if (XGetWindowProperty(display, window, property, 0, 16, False, type, &actualType, &format,
                           &items, &after, &data) != Success ||
        !data)
        return std::nullopt;
    std::vector<long> values;
    if (actualType == type && format == 32) {
        // Xlib hands over format 32 data as an array of C long, even where long has 64 bits, so
        // the cast must not be to a 32-bit type.
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + items);
    }
    XFree(data);
    // A property of another type or format, or one with no items, ends up here as well and counts
    // as absent.
    if (values.empty())
        return std::nullopt;
    return values;
}

}  // namespace

XScreen::XScreen(const std::string& display)
{
    // The handler holds for the whole process, not just this connection. With it in place, a
    // failed request shows only in the call's return value, which the methods below test.
    XSetErrorHandler(IgnoreError);
    m_display = XOpenDisplay(display.c_str());
    if (m_display) {
        const int screen = DefaultScreen(m_display);
        m_screen = QRect(0, 0, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen));
    }
}

XScreen::~XScreen() { Close(); }

void XScreen::Close()
{
    if (m_display)
        XCloseDisplay(m_display);
    // Clearing the pointer lets the destructor call this again after an explicit close.
    m_display = nullptr;
}

QImage XScreen::Grab(const QRect& rect) const
{
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(0xFF000000);
    // XGetImage fails for a root window area that reaches past the screen, so only the overlap is
    // requested.
    const QRect inside = rect & m_screen;
    if (!m_display || inside.isEmpty())
        return image;
    XImage* x = XGetImage(m_display, DefaultRootWindow(m_display), inside.x(), inside.y(),
                          static_cast<unsigned>(inside.width()),
                          static_cast<unsigned>(inside.height()), AllPlanes, ZPixmap);
    if (!x)
        return image;
    // Where the overlap starts within the result: for a rect with x = -10 on a screen starting at
    // 0, dx is 10 and columns 0 to 9 stay black.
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
    // IsViewable also demands that all ancestors are mapped.
    if (!XGetWindowAttributes(m_display, window, &a) || a.map_state != IsViewable)
        return std::nullopt;
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's own origin is translated to root coordinates instead.
    if (!XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y,
                               &child))
        return std::nullopt;
    return QRect(x, y, a.width, a.height);
}

std::optional<QMargins> XScreen::FrameExtents(unsigned long window) const
{
    if (!m_display)
        return std::nullopt;
    const auto values = CardinalProperty(m_display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (!values || values->size() != 4)
        return std::nullopt;
    const std::vector<long>& v = *values;
    // The property's order is left, right, top, bottom, while QMargins takes left, top, right,
    // bottom: 1, 2, 24, 3 becomes QMargins(1, 24, 2, 3).
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

bool XScreen::WindowManagerRunning() const
{
    return m_display && CardinalProperty(m_display, DefaultRootWindow(m_display),
                                         "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                            .has_value();
}

bool XScreen::WindowManagerTakesInWindows(std::chrono::milliseconds patience) const
{
    if (!m_display)
        return false;
    const Window probe = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 16, 16,
                                             0, 0, 0);
    XStoreName(m_display, probe, "window manager probe");
    const Atom wmState = XInternAtom(m_display, "WM_STATE", False);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Already due, so the first pass maps the probe at once; with a patience of zero the loop
    // never runs and the answer is false.
    auto mapAgain = std::chrono::steady_clock::now();
    bool takenIn = false;
    while (!takenIn && std::chrono::steady_clock::now() < deadline) {
        // A map request that came before the window manager was ready to
        // take it is not answered: ask again now and then.
        if (std::chrono::steady_clock::now() >= mapAgain) {
            XMapWindow(m_display, probe);
            XSync(m_display, False);
            mapAgain = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        }
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, probe, wmState, 0, 2, False, AnyPropertyType, &type,
                               &format, &items, &after, &data) == Success &&
            data) {
            // For a property that does not exist, the call still succeeds but reports type None.
            takenIn = type != None && items > 0;
            XFree(data);
        }
        if (!takenIn)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XDestroyWindow(m_display, probe);
    // Pushes the destroy request out now, since the connection stays open and Xlib would otherwise
    // keep it buffered.
    XSync(m_display, False);
    return takenIn;
}
