// Runs a command on an Xvfb server of its own, as the measuring scripts need:
//
//   with_xvfb [--screen=WxHxD] COMMAND [ARGUMENT...]
//
// The server picks a free display; the command runs with DISPLAY set to it,
// XVFB_PID to the server's process id, no toolkit platform forced and no
// Wayland, and with this program's standard input and output. The server ends
// with the command; the exit code is the command's (130 when stopped by a
// signal, 1 when the server did not start).
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "XvfbServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Stop(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv)
{
    std::string screen = "1024x768x24";
    int first = 1;
    if (first < argc && std::string(argv[first]).rfind("--screen=", 0) == 0)
        screen = std::string(argv[first++]).substr(9);
    if (first >= argc) {
        std::fprintf(stderr, "usage: with_xvfb [--screen=WxHxD] COMMAND [ARGUMENT...]\n");
        return 2;
    }
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);

    XvfbServer server(screen);
    if (!server.Running()) {
        std::fprintf(stderr, "with_xvfb: %s\n", server.Problem().c_str());
        return 1;
    }
    std::fprintf(stderr, "with_xvfb: Xvfb on %s (pid %d)\n", server.Display().c_str(),
                 static_cast<int>(server.Pid()));
    Environment env = server.ClientEnvironment();
    env["XVFB_PID"] = std::to_string(server.Pid());
    ChildOptions options;
    options.passThrough = true;
    ChildProcess command(std::vector<std::string>(argv + first, argv + argc), env, options);
    if (!command.Started())
        return 1;
    while (!g_stop) {
        if (const auto status = command.Wait(std::chrono::milliseconds(100)))
            return status->exited ? status->code : 130;
    }
    command.Stop();
    return 130;
}
