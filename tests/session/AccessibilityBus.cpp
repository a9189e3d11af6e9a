#include "AccessibilityBus.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* Launcher = "/usr/libexec/at-spi-bus-launcher";

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The string of a reply that dbus-send printed: `   string "..."`.
std::string QuotedString(const std::string& reply)
{
    const auto at = reply.find("string \"");
    if (at == std::string::npos)
        return {};
    const auto begin = at + 8;
    const auto end = reply.find('"', begin);
    return end == std::string::npos ? std::string() : reply.substr(begin, end - begin);
}

// The session bus of a desktop, listening on socket only, with no services
// to start on demand.
std::string SessionBusConfig(const std::string& socket)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" + socket + "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// The processes whose parent is parent, from each one's /proc/PID/stat.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "PID (COMMAND) STATE PPID ...": the command may hold spaces and
        // parentheses, so the fields are counted from its last ")".
        const std::string stat = ReadWholeFile(entry.path().string() + "/stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        long ppid = 0;
        if (fields >> state >> ppid && ppid == parent)
            children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

}  // namespace

AccessibilityBus::AccessibilityBus(const Environment& env, const std::string& dir, Launch launch)
    : m_env(env)
{
    struct stat st {};
    if (::stat(Launcher, &st) != 0) {
        m_problem = std::string("no ") + Launcher;
        return;
    }
    const std::string socket = dir + "/session-bus";
    m_env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + socket;
    // Settings stay in memory: nothing of the session reaches a settings store.
    m_env["GSETTINGS_BACKEND"] = "memory";
    m_env.erase("AT_SPI_BUS_ADDRESS");

    // A session bus that starts nothing on demand: the system's session
    // configuration would start a launcher of its own for the first call to
    // org.a11y.Bus that comes before the test's launcher has taken the name
    // (on a busy machine it does), and that launcher and its bus would be
    // nobody's to stop. Every service on this bus is one the test started.
    const std::string config = dir + "/session-bus.conf";
    if (!WriteWholeFile(config, SessionBusConfig(socket), 0600)) {
        m_problem = "cannot write the session bus's configuration";
        return;
    }
    m_sessionBus = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--config-file=" + config, "--nofork"}, m_env);
    if (!m_sessionBus->Started() ||
        !WaitFor([&] { return ::stat(socket.c_str(), &st) == 0 || !m_sessionBus->Running(); }, 20s) ||
        !m_sessionBus->Running()) {
        m_problem = "the session bus did not start: " + m_sessionBus->Stderr();
        return;
    }
    if (launch == Launch::WithTheSession)
        StartLauncher();
}

bool AccessibilityBus::StartLauncher()
{
    m_launcher = std::make_unique<ChildProcess>(
        std::vector<std::string>{Launcher, "--launch-immediately"}, m_env);
    std::string reply;
    const bool up = WaitFor(
        [&] {
            return (Ask({"/org/a11y/bus", "org.a11y.Bus.GetAddress"}, &reply) &&
                    !QuotedString(reply).empty()) ||
                   !m_launcher->Running();
        },
        20s);
    m_a11yAddress = QuotedString(reply);
    if (!up || m_a11yAddress.empty()) {
        m_problem = "no accessibility bus: " + m_launcher->Stderr();
        return false;
    }
    // What a screen reader says when it starts; the toolkit's bridge follows it.
    if (!Ask({"/org/a11y/bus", "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
              "string:ScreenReaderEnabled", "variant:boolean:true"},
             &reply)) {
        m_problem = "screen reading could not be switched on: " + reply;
        return false;
    }
    return true;
}

AccessibilityBus::~AccessibilityBus()
{
    // The launcher ends its accessibility bus, and with that bus the registry.
    m_launcher.reset();
    m_sessionBus.reset();
}

pid_t AccessibilityBus::BusDaemonPid() const
{
    const pid_t launcher = LauncherPid();
    if (launcher <= 0)
        return -1;
    // The launcher's one child.
    const std::vector<pid_t> children = ChildrenOf(launcher);
    return children.empty() ? -1 : children.front();
}

bool AccessibilityBus::Ask(const std::vector<std::string>& call, std::string* reply) const
{
    std::vector<std::string> argv = {"dbus-send", "--session", "--print-reply",
                                     "--dest=org.a11y.Bus"};
    argv.insert(argv.end(), call.begin(), call.end());
    const auto status = RunTool(argv, m_env, 10s, reply);
    return status && status->exited && status->code == 0;
}
