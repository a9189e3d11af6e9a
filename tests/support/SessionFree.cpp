/*
 * Erases the session's variables from env, which is taken by value, so the caller's own copy keeps
 * them.
 */
#include "SessionFree.h"

Environment WithoutUsersSession(Environment env)
{
    for (const char* name :
         {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
          "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "SPEECHD_ADDRESS",
          "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"})
        env.erase(name);
    return env;
}
