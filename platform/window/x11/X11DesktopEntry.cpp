/*
 * Hangs an event filter on a window; at each show event it writes the application's desktop file
 * name into two properties of the X window. The filter must be attached before the first show, or
 * that show passes unnoticed.
 */
#include "platform/window/x11/X11DesktopEntry.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#include "platform/window/x11/X11Connection.h"

#include <cstring>

namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    // The 0 has the server create a missing atom, so XCB_ATOM_NONE here means the request failed.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

void SetProperties(xcb_connection_t* connection, xcb_window_t window)
{
    const QByteArray id = QGuiApplication::desktopFileName().toUtf8();
    const xcb_atom_t utf8 = InternAtom(connection, "UTF8_STRING");
    if (id.isEmpty() || utf8 == XCB_ATOM_NONE)
        return;
    // Format 8 makes the length a count of bytes: an é in the id counts as two. Replacing keeps
    // repeated shows from piling up values.
    for (const char* name : {"_GTK_APPLICATION_ID", "_KDE_NET_WM_DESKTOP_FILE"})
        if (const xcb_atom_t atom = InternAtom(connection, name); atom != XCB_ATOM_NONE)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, utf8, 8,
                                static_cast<uint32_t>(id.size()), id.constData());
    xcb_flush(connection);
}

// The window's native handle exists from its first show on, and the show
// event comes before the window is mapped.
class DesktopEntryOnShow : public QObject {
public:
    // The window is the parent, so it deletes the filter with itself.
    explicit DesktopEntryOnShow(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            // Unlike winId(), internalWinId() creates no native handle; it gives 0 while there is
            // none.
            if (xcb_connection_t* connection = X11Connection(); connection && window->internalWinId())
                SetProperties(connection, static_cast<xcb_window_t>(window->internalWinId()));
        }
        // The base returns false, so the window still receives the event.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void NameDesktopEntryOnX11(QWidget* window)
{
    if (window && X11Connection())
        new DesktopEntryOnShow(window);
}
