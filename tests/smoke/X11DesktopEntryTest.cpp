#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "PrivateHome.h"
#include "XvfbServer.h"

namespace {

using namespace std::chrono_literals;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Guards the window's tie to its menu entry on X11: GNOME matches a window by
// _GTK_APPLICATION_ID and KDE by _KDE_NET_WM_DESKTOP_FILE, and with only
// WM_CLASS set KDE's shell knows no entry, no icon and no name for it.
TEST(X11DesktopEntry, TheMainWindowNamesItsDesktopEntryForBothShells)
{
    XvfbServer server("1024x768x24");
    ASSERT_TRUE(server.Running()) << server.Problem();
    const PrivateHome home;
    const Environment env = server.ClientEnvironment(home);
    ChildProcess program({TEKRUM_PROGRAM}, env);
    ASSERT_TRUE(program.Started());

    std::string properties;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (program.Running() && std::chrono::steady_clock::now() < deadline) {
        properties.clear();
        const auto status = RunTool(
            {"sh", "-c",
             "w=$(xdotool search --onlyvisible --name '^TekRumPalvo$' | head -n 1) && [ -n \"$w\" ] && "
             "xprop -id \"$w\" _GTK_APPLICATION_ID _KDE_NET_WM_DESKTOP_FILE"},
            env, 10s, &properties);
        if (status && status->exited && status->code == 0)
            break;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(Has(properties, "_GTK_APPLICATION_ID(UTF8_STRING) = \"" TEKRUM_APP_ID "\"")) << properties;
    EXPECT_TRUE(Has(properties, "_KDE_NET_WM_DESKTOP_FILE(UTF8_STRING) = \"" TEKRUM_APP_ID "\"")) << properties;
    program.Stop();
}
