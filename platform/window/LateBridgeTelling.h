#pragma once

// The toolkit's bridge connects to the accessibility bus only when the
// session's launcher has answered its question for the bus's address, an
// answer it takes from the event loop: on a busy desktop that can come after
// the window was mapped, activated and given the focus. The bridge drops what
// happened before it was connected, and a screen reader then hears nothing
// of the program (no activation, no focus) until the focus next moves. Only
// the window code includes this.

class QWidget;

// Watches a top-level window from its first show: when it is activated while
// the bridge has no connection, the activation and the focus are told once
// the bridge connects, if the window is still the active one then. Watching
// ends then, or after a few minutes without a bridge. Safe to call on every
// show.
void TellActivationWhenTheBridgeComes(QWidget* window);
