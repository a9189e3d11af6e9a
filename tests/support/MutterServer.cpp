/*
 * Puts together mutter's environment and command line, then leaves the launch to the inherited
 * Start.
 */
#include "MutterServer.h"

#include "PrivateHome.h"

namespace {

constexpr const char* Socket = "tekrum-mutter";

}  // namespace

MutterServer::MutterServer(const PrivateHome& home, const std::string& xDisplay) : CompositorServer(home)
{
    // The machine's system bus is no business of the test's compositor.
    m_env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + home.Path() + "/no-system-bus";
    // Copied after the bus address is set, so both carry it; DISPLAY and the mode go into the copy
    // alone, not m_env.
    Environment compositorEnv = m_env;
    compositorEnv["DISPLAY"] = xDisplay;
    compositorEnv["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = "1024x480";
    Start("mutter",
          {"dbus-run-session", "--", "mutter", "--nested", "--wayland", "--no-x11",
           "--wayland-display=" + std::string(Socket)},
          compositorEnv, Socket);
}
