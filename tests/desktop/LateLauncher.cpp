/*
 * Runs a private dbus-daemon from construction on and, only once StartLauncher is called, the
 * accessibility launcher on that bus. Both processes and every dbus-send call run with m_env,
 * whose session bus address names the private socket, so they meet there. A failed step leaves its
 * reason in m_problem, and StartLauncher needs a constructor that left it empty.
 */
#include "LateLauncher.h"

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr const char* Launcher = "/usr/libexec/at-spi-bus-launcher";

// The condition is tested before the clock, so one that already holds succeeds even with no time
// left. A slow condition can overrun the timeout by the length of one call.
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
    // 8 is the length of `string "`. In `   string "unix:path=/a"` the match is at 3, so the text
    // runs from 11 to the quote at 23.
    const auto begin = at + 8;
    const auto end = reply.find('"', begin);
    return end == std::string::npos ? std::string() : reply.substr(begin, end - begin);
}

}  // namespace

LateLauncher::LateLauncher(const Environment& env, const std::string& dir) : m_env(env)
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
    // An inherited address would lead clients straight to another accessibility bus without asking
    // org.a11y.Bus on this one.
    m_env.erase("AT_SPI_BUS_ADDRESS");
    m_sessionBus = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                 "--address=unix:path=" + socket},
        m_env);
    // The wait also ends when the daemon dies, so Running() is asked again to tell that from
    // success.
    if (!m_sessionBus->Started() ||
        !WaitFor([&] { return ::stat(socket.c_str(), &st) == 0 || !m_sessionBus->Running(); }, 20s) ||
        !m_sessionBus->Running())
        m_problem = "the session bus did not start: " + m_sessionBus->Stderr();
}

LateLauncher::~LateLauncher()
{
    // The launcher ends its accessibility bus, and with that bus the registry.
    m_launcher.reset();
    m_sessionBus.reset();
}

std::string LateLauncher::StartLauncher()
{
    m_launcher = std::make_unique<ChildProcess>(
        std::vector<std::string>{Launcher, "--launch-immediately"}, m_env);
    std::string reply;
    // The launcher needs time to take its name on the bus, so the question is repeated. Its death
    // ends the wait early, which is why the address is checked as well.
    const bool up = WaitFor(
        [&] {
            return (Ask({"/org/a11y/bus", "org.a11y.Bus.GetAddress"}, &reply) &&
                    !QuotedString(reply).empty()) ||
                   !m_launcher->Running();
        },
        20s);
    const std::string address = QuotedString(reply);
    if (!up || address.empty()) {
        m_problem = "no accessibility bus: " + m_launcher->Stderr();
        return {};
    }
    if (!Ask({"/org/a11y/bus", "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
              "string:ScreenReaderEnabled", "variant:boolean:true"},
             &reply)) {
        m_problem = "screen reading could not be switched on: " + reply;
        return {};
    }
    return address;
}

// The call is an object path, a method and then its typed arguments. Only a normal exit with code
// 0 counts as an answer.
bool LateLauncher::Ask(const std::vector<std::string>& call, std::string* reply) const
{
    std::vector<std::string> argv = {"dbus-send", "--session", "--print-reply",
                                     "--dest=org.a11y.Bus"};
    argv.insert(argv.end(), call.begin(), call.end());
    const auto status = RunTool(argv, m_env, 10s, reply);
    return status && status->exited && status->code == 0;
}
