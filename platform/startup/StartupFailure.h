#pragma once
// Why the toolkit could not start the program's display, in the user's terms:
// no display at all, a display that cannot be reached, or a Wayland session
// that the toolkit has no plugin for. The toolkit's own words go beside the
// program's, since they are often the only clue to the real cause.
#include <map>
#include <string>
#include <vector>

struct StartupFailure {
    // The display variables as the process found them (QT_QPA_PLATFORM,
    // WAYLAND_DISPLAY, DISPLAY, XDG_SESSION_TYPE); unset ones are absent.
    std::map<std::string, std::string> environment;
    // What the toolkit printed while it started, in order, the fatal one last.
    std::vector<std::string> toolkitMessages;
};

// One line, without the program's name or the advice that follows it.
std::string DescribeStartupFailure(const StartupFailure& failure);

// The same line for a Wayland display that accepted the connection and did
// not answer within `seconds`, where no X display could stand in for it.
std::string DescribeSilentWayland(const StartupFailure& failure, int seconds);
