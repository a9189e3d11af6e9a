#pragma once

// A look at the Wayland display before the toolkit connects to it: the
// toolkit tries Wayland first whenever a Wayland display is named, and its
// first round trip to the compositor has no timeout, so a socket that accepts
// and never answers would hold start-up for ever, without a word. The look
// runs in a child process of its own, killed at the deadline.

#include <chrono>

enum class WaylandDisplay {
    Answered,  // the compositor answered a round trip
    Absent,    // nothing to connect to: the toolkit fails at once by itself
    Silent,    // connected, and no answer by the deadline
    Unknown,   // the look could not be made (no process to make it in)
};

// Connects as the toolkit's Wayland client library would (WAYLAND_DISPLAY,
// else wayland-0, in XDG_RUNTIME_DIR) and waits at most `limit`.
WaylandDisplay LookAtWaylandDisplay(std::chrono::milliseconds limit);
