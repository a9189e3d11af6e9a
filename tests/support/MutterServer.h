#pragma once

// GNOME's compositor, mutter, as a Wayland compositor of the test's own: nested
// in a window on a virtual X server of the test's own (its one output 1024 x
// 480 at the X screen's origin, its input taken from that server), on a
// session bus of its own, with no system bus and no X server for its clients.

#include <string>

#include "CompositorServer.h"

class MutterServer : public CompositorServer {
public:
    MutterServer(const PrivateHome& home, const std::string& xDisplay);
};
