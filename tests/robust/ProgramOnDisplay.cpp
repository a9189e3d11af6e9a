/*
 * Starts the program as a child process on an X display and drives it through xdotool. The
 * constructor builds the command line and environment from the launch and starts the child;
 * WaitForWindow then polls for a window id, which PressKeys takes to focus that window and send it
 * keys. The xdotool calls run with the small environment from DisplayOnly, apart from the
 * program's own.
 */
#include "ProgramOnDisplay.h"

#include <pwd.h>
#include <unistd.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

Environment DisplayOnly(const std::string& display)
{
    return {{"PATH", "/usr/local/bin:/usr/bin:/bin"}, {"DISPLAY", display}};
}

}  // namespace

bool CanDrive(const std::string& display)
{
    return ToolSucceeds({"xdotool", "version"}, DisplayOnly(display), 5s);
}

ProgramOnDisplay::ProgramOnDisplay(const std::string& display, const Launch& launch,
                                   const std::vector<std::string>& through)
    : m_display(DisplayOnly(display))
{
    const bool demote = launch.unprivileged && ::geteuid() == 0;
    std::vector<std::string> argv = through;
    argv.push_back(ProgramFor(demote));
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    Environment env = launch.environment;
    // BareEnvironment sets this to offscreen, under which Qt opens no X window and the search
    // would find nothing.
    env.erase("QT_QPA_PLATFORM");
    env["DISPLAY"] = display;
    ChildOptions options;
    options.workingDir = launch.folder;
    options.mergeOutput = true;
    if (demote) {
        const passwd* const nobody = ::getpwnam("nobody");
        options.account = nobody ? Account{nobody->pw_uid, nobody->pw_gid} : Account{};
    }
    m_process = std::make_unique<ChildProcess>(argv, env, options);
}

std::string ProgramOnDisplay::WaitForWindow(const std::string& namePattern,
                                            std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline && m_process->Running()) {
        std::string ids;
        // The search goes by the child's process id, so a command in `through` has to replace
        // itself with the program, as prlimit does.
        RunTool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(m_process->Pid()),
                 "--name", namePattern},
                m_display, 5s, &ids);
        // xdotool prints one id a line: "123\n456\n" gives "123", and no match leads to another
        // try.
        if (const auto end = ids.find('\n'); end != std::string::npos && end > 0)
            return ids.substr(0, end);
        std::this_thread::sleep_for(50ms);
    }
    return {};
}

bool ProgramOnDisplay::PressKeys(const std::string& window, const std::vector<std::string>& keys)
{
    if (!ToolSucceeds({"xdotool", "windowfocus", "--sync", window}, m_display, 5s))
        return false;
    for (const std::string& key : keys)
        if (!ToolSucceeds({"xdotool", "key", key}, m_display, 5s))
            return false;
    return true;
}
