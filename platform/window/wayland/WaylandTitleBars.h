#pragma once

// Whether the Wayland compositor draws the title bars of windows itself. Such
// a compositor offers the xdg-decoration global, the toolkit then asks it to
// decorate, and the client never learns how tall the decoration is.
// Platform-internal.

// Asked once, on a short connection of the program's own, and remembered;
// false off Wayland, and when the compositor does not answer within a fraction
// of a second.
bool CompositorDrawsTitleBars();
