#include "SizeWatch.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

SizeWatch::SizeWatch(const std::string& display)
{
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_display = XOpenDisplay(display.c_str());
    if (!m_display)
        return;
    // New top-level windows first; each then tells of its own changes, also
    // once a window manager has put it into a frame of its own.
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    XSync(m_display, False);
    m_thread = std::thread([this] { Run(); });
}

SizeWatch::~SizeWatch()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_display)
        XCloseDisplay(m_display);
    for (const int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

bool SizeWatch::CatchUp() const
{
    std::unique_lock lock(m_mutex);
    const unsigned wanted = ++m_asked;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
    // Long enough for a sanitizer build on a slow, busy machine.
    return m_caughtUp.wait_for(lock, std::chrono::seconds(60), [&] { return m_done >= wanted; });
}

std::vector<QSize> SizeWatch::SizesSinceMapped(unsigned long window) const
{
    CatchUp();
    const std::lock_guard lock(m_mutex);
    const auto found = m_windows.find(window);
    return found == m_windows.end() ? std::vector<QSize>{} : found->second.sizes;
}

void SizeWatch::Run()
{
    pollfd p[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    while (!m_stop) {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            Handle(event);
        }
        ::poll(p, 2, 20);
        if (p[1].revents & POLLIN) {
            char bytes[64];
            while (::read(m_wake[0], bytes, sizeof bytes) > 0) {
            }
            // Once the server has answered, every notification it sent
            // before is in the queue.
            const unsigned asked = m_asked;
            XSync(m_display, False);
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                Handle(event);
            }
            {
                const std::lock_guard lock(m_mutex);
                m_done = asked;
            }
            m_caughtUp.notify_all();
        }
    }
}

void SizeWatch::Handle(const XEvent& event)
{
    const std::lock_guard lock(m_mutex);
    switch (event.type) {
    case CreateNotify:
        if (event.xcreatewindow.parent == DefaultRootWindow(m_display)) {
            const Window window = event.xcreatewindow.window;
            Record& r = m_windows[window];
            r.size = QSize(event.xcreatewindow.width, event.xcreatewindow.height);
            // On a busy machine this thread may read of the window's creation
            // only after the window manager has taken the window into its
            // frame and mapped it there, which is told to the window alone.
            // With the server held, nothing changes between the selection and
            // the look at the window: what the look finds is where the record
            // starts, and every change after it is told.
            XGrabServer(m_display);
            XSelectInput(m_display, window, StructureNotifyMask);
            XWindowAttributes now{};
            const bool seen = XGetWindowAttributes(m_display, window, &now);
            XUngrabServer(m_display);
            XFlush(m_display);
            if (seen && now.map_state != IsUnmapped) {
                r.size = QSize(now.width, now.height);
                r.mapped = true;
                r.sizes = {r.size};
            }
        }
        break;
    case ConfigureNotify:
        if (auto found = m_windows.find(event.xconfigure.window); found != m_windows.end()) {
            Record& r = found->second;
            r.size = QSize(event.xconfigure.width, event.xconfigure.height);
            if (r.mapped && r.sizes.back() != r.size)
                r.sizes.push_back(r.size);
        }
        break;
    case MapNotify:
        if (auto found = m_windows.find(event.xmap.window); found != m_windows.end()) {
            Record& r = found->second;
            if (!r.mapped) {
                r.mapped = true;
                r.sizes = {r.size};
            }
        }
        break;
    default:
        break;
    }
}
