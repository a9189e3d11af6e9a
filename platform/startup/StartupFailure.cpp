#include "platform/startup/StartupFailure.h"

namespace {

std::string Value(const StartupFailure& failure, const char* name)
{
    const auto found = failure.environment.find(name);
    return found == failure.environment.end() ? std::string() : found->second;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The toolkit asks for Wayland when told to, in a session that calls itself
// Wayland, or when Wayland is the only display there is.
bool WaylandWanted(const StartupFailure& failure)
{
    const std::string platform = Value(failure, "QT_QPA_PLATFORM");
    if (!platform.empty())
        return platform.rfind("wayland", 0) == 0;
    if (Value(failure, "WAYLAND_DISPLAY").empty())
        return false;
    return Value(failure, "XDG_SESSION_TYPE") == "wayland" || Value(failure, "DISPLAY").empty();
}

// The toolkit names the plugins it has when none could start; a missing
// Wayland plugin shows there, or as the one it could not find.
bool WaylandPluginMissing(const StartupFailure& failure)
{
    for (const std::string& message : failure.toolkitMessages) {
        if (Contains(message, "Could not find the Qt platform plugin \"wayland"))
            return true;
        const auto list = message.find("Available platform plugins are:");
        if (list != std::string::npos && !Contains(message.substr(list), "wayland"))
            return true;
    }
    return false;
}

// Where the toolkit was meant to use Wayland, had its plugin, and tried X
// after it, what the X plugin says is not why the program could not start.
bool FromAnotherPlatform(const StartupFailure& failure, const std::string& message)
{
    return WaylandWanted(failure) && !WaylandPluginMissing(failure) &&
           message.rfind("qt.qpa.xcb", 0) == 0;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The toolkit's own reason: what it said before giving up, on one line. Its
// closing fatal message only repeats that no plugin started and advises a
// reinstall, which misleads when the display is the cause, so it is the
// reason only when nothing came before it, and then only its first sentence;
// that a plugin which was found could not load says nothing new either.
std::string ToolkitReason(const StartupFailure& failure)
{
    std::string reason;
    const auto& messages = failure.toolkitMessages;
    for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
        const std::string message = Trimmed(messages[i]);
        if (!message.empty() && !Contains(message, "even though it was found") &&
            !FromAnotherPlatform(failure, message))
            reason += (reason.empty() ? "" : "; ") + message;
    }
    if (reason.empty() && !messages.empty()) {
        reason = messages.back();
        if (const auto end = reason.find(". "); end != std::string::npos)
            reason.erase(end + 1);
    }
    for (char& c : reason)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return reason;
}

std::string Variables(const StartupFailure& failure)
{
    std::string which;
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const std::string value = Value(failure, name);
        if (!value.empty())
            which += std::string(which.empty() ? "" : ", ") + name + "=" + value;
    }
    return which;
}

}  // namespace

std::string DescribeStartupFailure(const StartupFailure& failure)
{
    std::string line;
    if (WaylandWanted(failure) && WaylandPluginMissing(failure))
        line = "a Wayland session, but the toolkit's Wayland plugin is not installed (Debian: "
               "qt6-wayland) (" + Variables(failure) + ")";
    else if (WaylandWanted(failure))
        line = "cannot connect to the Wayland display (" + Variables(failure) + ")";
    else
        line = "cannot connect to a display (" + Variables(failure) + ")";
    const std::string reason = ToolkitReason(failure);
    if (!reason.empty())
        line += "; the toolkit says: " + reason;
    return line;
}

std::string DescribeSilentWayland(const StartupFailure& failure, int seconds)
{
    // Unset, the client library's default is the one it tried.
    const std::string named = Value(failure, "WAYLAND_DISPLAY").empty() ? " wayland-0" : "";
    return "cannot connect to the Wayland display" + named + " (" + Variables(failure) +
           "); it did not answer within " + std::to_string(seconds) + " s";
}
