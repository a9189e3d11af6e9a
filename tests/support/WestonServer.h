#pragma once

// A headless weston of the test's own, its socket in the runtime folder of a
// private home (so parallel tests never clash), with no panel on a black
// background and its screenshooter let in, so that weston-screenshooter run
// with the client environment reads back what it composes. It goes with the
// object; a program started on it should go first.

#include <string>

#include "CompositorServer.h"

class WestonServer : public CompositorServer {
public:
    // Given an X display (of the test's own), the compositor shows its output
    // in a window there and takes its input from it, so that input sent to
    // that X server (with xdotool) reaches the compositor's clients; otherwise
    // it runs headless. The shell is weston's desktop unless another of its
    // shells is named (such as "kiosk-shell.so").
    explicit WestonServer(const PrivateHome& home, const std::string& xDisplay = {},
                          const std::string& shell = {});
};
