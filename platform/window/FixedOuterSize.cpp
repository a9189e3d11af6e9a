#include "platform/window/FixedOuterSize.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include "platform/window/wayland/WaylandTitleBars.h"
#include "platform/window/x11/X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// A one-pixel border and a title bar of 20 pixels, as an X11 window manager's
// stock theme draws them around the program's window.
constexpr QSize TypicalDecoration(2, 21);

// A state the compositor gives back this soon after the program undid it is
// one it insists on; a person asks for it again only later than that.
constexpr qint64 InsistingCompositorMs = 500;

// The states in which a window is larger than its own size.
constexpr Qt::WindowStates LargerStates(Qt::WindowMaximized | Qt::WindowFullScreen);

quint32 InternAtom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : 0;
}

// The frame a window manager put the window in: the window's topmost
// ancestor below the root, or nothing when it is in none.
std::optional<xcb_window_t> X11Frame(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_window_t frame = window;
    for (int depth = 0; depth < 16; ++depth) {
        const X11Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_NONE)
            break;
        frame = tree->parent;
    }
    if (frame == window)
        return std::nullopt;
    return frame;
}

// What the frame adds round the window, from the two windows' geometry, in
// the screen's pixels. The frame extents property alone may not say what was
// drawn: KWin on an Xwayland scaled by 2 names half its title bar.
std::optional<QSize> X11FrameDecoration(xcb_connection_t* connection, xcb_window_t window, xcb_window_t frame)
{
    const X11Reply<xcb_get_geometry_reply_t> own(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const X11Reply<xcb_get_geometry_reply_t> outer(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
    if (!own || !outer)
        return std::nullopt;
    const int border = 2 * outer->border_width;
    return QSize(outer->width + border - own->width, outer->height + border - own->height)
        .expandedTo(QSize(0, 0));
}

// What the window manager says its frame adds round the window, from its
// frame extents property asked afresh (the toolkit's copy may be from before
// a change of theme), in the screen's pixels; nothing where it says nothing.
std::optional<QSize> X11ClaimedDecoration(xcb_connection_t* connection, xcb_window_t window, quint32 atom)
{
    if (atom == 0)
        return std::nullopt;
    const X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* extents = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QSize(static_cast<int>(extents[0] + extents[1]), static_cast<int>(extents[2] + extents[3]));
}

}  // namespace

FixedOuterSize::FixedOuterSize(QWidget* window, QSize outer, std::function<QSize()> least)
    : QObject(window), m_window(window), m_outer(outer), m_least(std::move(least))
{
    m_window->setFixedSize(m_outer);
    m_window->installEventFilter(this);
    if (xcb_connection_t* connection = X11Connection()) {
        m_extentsAtom = InternAtom(connection, "_NET_FRAME_EXTENTS");
        if (m_extentsAtom != 0)
            QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

FixedOuterSize::~FixedOuterSize()
{
    if (m_extentsAtom != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FixedOuterSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            RefuseLargerStates();
            // The window manager's extents may arrive with the event that
            // follows this one; look once the event is done.
            FitSoon();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool FixedOuterSize::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !m_window->testAttribute(Qt::WA_WState_Created))
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) == XCB_REPARENT_NOTIFY) {
        // Put into a frame (or taken out of one): the decoration is another.
        if (static_cast<const xcb_reparent_notify_event_t*>(message)->window == m_window->internalWinId())
            FitSoon();
        return false;
    }
    if ((event->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY) {
        // The frame changed: the last look may have been taken halfway.
        if (m_watchedFrame != 0 && static_cast<const xcb_configure_notify_event_t*>(message)->window == m_watchedFrame)
            FitSoon();
        return false;
    }
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    if (property->atom == m_extentsAtom && property->window == m_window->internalWinId())
        FitSoon();  // the toolkit reads the new extents when it handles this event
    return false;
}

void FixedOuterSize::RefuseLargerStates()
{
    // A title bar drawn by the toolkit itself (on Wayland) offers maximising
    // whatever the window's flags say, and some compositors maximise a window
    // whose least and largest sizes are one; a fixed window goes straight
    // back to its own size and place.
    if (!(m_window->windowState() & LargerStates))
        return;
    QTimer::singleShot(0, this, [this] {
        const Qt::WindowStates larger = m_window->windowState() & LargerStates;
        if (!larger)
            return;
        // A kiosk's compositor gives every window the whole screen and gives
        // it again at once whenever it is undone: undoing it once more would
        // be a request and an answer without end. Such a state stays.
        if (larger == m_refusedState && m_lastRefusal.isValid() && m_lastRefusal.elapsed() < InsistingCompositorMs)
            return;
        m_refusedState = larger;
        m_lastRefusal.start();
        m_window->setWindowState(m_window->windowState() & ~LargerStates);
    });
}

void FixedOuterSize::FitSoon()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        Fit();
    });
}

void FixedOuterSize::WatchFrame()
{
    xcb_connection_t* connection = m_extentsAtom != 0 ? X11Connection() : nullptr;
    if (!connection)
        return;
    const auto frame = X11Frame(connection, static_cast<xcb_window_t>(m_window->internalWinId()));
    if (!frame || *frame == m_watchedFrame)
        return;
    // The frame is the manager's window; this asks only to hear of its
    // changes, on this connection alone.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, *frame, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    m_watchedFrame = *frame;
}

QSize FixedOuterSize::InnerSize() const
{
    QSize decoration(0, 0);
    if (const QWindow* handle = m_window->windowHandle(); handle && m_window->isVisible()) {
        // The window's own record of its frame, not the widget's copy, which
        // is brought up to date only when the window moves or is resized.
        const QMargins frame = handle->frameMargins();
        decoration = QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        if (xcb_connection_t* connection = X11Connection()) {
            const auto window = static_cast<xcb_window_t>(m_window->internalWinId());
            if (const auto outer = X11Frame(connection, window)) {
                // A manager resizes the frame and the window one after the
                // other, and between the two the frame may seem to add less
                // than it does; it never adds less than the manager says.
                QSize drawn = X11ClaimedDecoration(connection, window, m_extentsAtom).value_or(QSize(0, 0));
                if (const auto made = X11FrameDecoration(connection, window, *outer))
                    drawn = drawn.expandedTo(*made);
                const qreal ratio = handle->devicePixelRatio();
                decoration = QSize(qCeil(drawn.width() / ratio), qCeil(drawn.height() / ratio));
            }
        }
        // A compositor that draws the title bar itself never says how tall
        // it is: the window is sized as under a typical title bar instead,
        // so the view keeps its designed client area rather than growing a
        // band below the track.
        if (decoration.isEmpty() && CompositorDrawsTitleBars())
            decoration = TypicalDecoration;
    }
    QSize inner = m_outer - decoration;
    if (m_least)
        inner = inner.expandedTo(m_least());
    return inner.expandedTo(QSize(1, 1));
}

void FixedOuterSize::Fit()
{
    // Full screen or maximised, the window has the compositor's size and no
    // decoration: its own size is left as it was, for it to come back to
    // exactly that when the state is undone. Fitted to the outer size now, it
    // would come back that large with the decoration added round it.
    if (!m_window->isVisible() || m_window->isMinimized() || (m_window->windowState() & LargerStates))
        return;
    WatchFrame();
    const QSize inner = InnerSize();
    if (m_window->minimumSize() != inner || m_window->maximumSize() != inner)
        m_window->setFixedSize(inner);
}
