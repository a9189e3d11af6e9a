#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "DesktopSession.h"

// Last: Xlib's macros (Status, None, ...) clash with the toolkit's headers.
#include <X11/Xlib.h>

namespace {

// Listens on the root window as a launcher does: startup-notification
// messages arrive as client messages of 20 bytes each, the first of a
// message typed _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO, until a
// NUL ends it.
class StartupListener {
public:
    explicit StartupListener(const std::string& display)
        : m_display(XOpenDisplay(display.c_str()))
    {
        if (!m_display)
            return;
        m_begin = XInternAtom(m_display, "_NET_STARTUP_INFO_BEGIN", False);
        m_more = XInternAtom(m_display, "_NET_STARTUP_INFO", False);
        XSelectInput(m_display, DefaultRootWindow(m_display), PropertyChangeMask);
        XSync(m_display, False);
    }
    ~StartupListener()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool Connected() const { return m_display != nullptr; }

    // The next whole message, or empty when none came in time.
    std::string NextMessage(std::chrono::seconds patience)
    {
        const auto end = std::chrono::steady_clock::now() + patience;
        std::string message;
        while (std::chrono::steady_clock::now() < end) {
            if (!XPending(m_display)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != ClientMessage || event.xclient.format != 8)
                continue;
            if (event.xclient.message_type == m_begin)
                message.clear();
            else if (event.xclient.message_type != m_more)
                continue;
            for (char c : event.xclient.data.b) {
                if (c == '\0')
                    return message;
                message += c;
            }
        }
        return {};
    }

private:
    Display* m_display = nullptr;
    Atom m_begin = None;
    Atom m_more = None;
};

}  // namespace

// The menu entry promises startup notification, so the launcher shows a busy
// cursor or a task-bar entry until the program's window is up; the program
// must then end it ("remove" with the launcher's id), or the launcher keeps
// it going until its own time-out. Guards against StartupNotify in the entry
// without the toolkit completing the notification.
TEST(StartupNotification, ProgramStartedWithALaunchersIdEndsTheNotification)
{
    std::ifstream entry(TEKRUM_TEST_PREFIX "/share/applications/" TEKRUM_APP_ID ".desktop");
    std::string line;
    bool promised = false;
    while (std::getline(entry, line))
        promised = promised || line == "StartupNotify=true";
    ASSERT_TRUE(promised) << "the menu entry does not say StartupNotify=true";

    DesktopSession desktop;
    ASSERT_EQ(desktop.Problem(), "");
    StartupListener launcher(desktop.DisplayName());
    ASSERT_TRUE(launcher.Connected());
    const std::string id = "tekrum-launcher-test-" + std::to_string(::getpid()) + "_TIME0";
    desktop.ProgramEnvironment()["DESKTOP_STARTUP_ID"] = id;
    ASSERT_TRUE(desktop.Start(desktop.Entry().folder)) << desktop.ProgramOutput();

    std::string message;
    do
        message = launcher.NextMessage(Patience);
    while (!message.empty() && message.rfind("remove:", 0) != 0);
    EXPECT_EQ(message, "remove: ID=" + id) << desktop.ProgramOutput();
}
