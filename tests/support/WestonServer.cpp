/*
 * Writes weston's settings into the private home, then picks backend and shell from the arguments
 * and hands the command line to Start.
 */
#include "WestonServer.h"

#include "PrivateHome.h"

namespace {

constexpr const char* Socket = "tekrum-wayland";

}  // namespace

WestonServer::WestonServer(const PrivateHome& home, const std::string& xDisplay, const std::string& shell)
    : CompositorServer(home)
{
    const std::string ini = home.Path() + "/weston.ini";
    // Written before the launch because --config names it; if that fails, weston is not started.
    if (!WriteWholeFile(ini, "[shell]\npanel-position=none\nbackground-color=0xff000000\n")) {
        Fail("cannot write weston.ini");
        return;
    }
    // --debug lets the screenshooter in; the pixman renderer draws what it
    // reads back.
    Environment compositorEnv = m_env;
    if (!xDisplay.empty())
        compositorEnv["DISPLAY"] = xDisplay;
    // With xDisplay ":5" this takes the X11 backend and DISPLAY is ":5"; with an empty one, the
    // headless backend. An idle time of 0 keeps weston from blanking the output.
    std::vector<std::string> argv{"weston",
                                  xDisplay.empty() ? "--backend=headless-backend.so" : "--backend=x11-backend.so",
                                  "--use-pixman", "--width=1024", "--height=480", "--idle-time=0",
                                  "--debug", "--socket=" + std::string(Socket), "--config=" + ini};
    if (!shell.empty())
        argv.push_back("--shell=" + shell);
    Start("weston", argv, compositorEnv, Socket);
}
