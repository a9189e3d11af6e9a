#pragma once

// Who draws the title bars of windows on Wayland. A compositor that draws
// them itself offers the xdg-decoration global, the toolkit then asks it to
// decorate, and the client never learns how tall the decoration is. Where
// none is offered (weston, GNOME), the program draws its own title bar inside
// its window, and the toolkit's own decoration must then be off, which only
// its environment can say before it starts. Platform-internal.

// Asks the compositor, before the toolkit starts, on a short connection of
// the program's own that never waits longer than a fraction of a second;
// the answer is remembered. True when the program should draw the title bars
// itself: a Wayland compositor answered and offers no decoration of its own,
// and the toolkit's decoration has not been turned off by the user already.
bool ChooseOwnTitleBarsBeforeToolkit();

// Whether the compositor draws the title bars itself: false off Wayland, and
// when the compositor does not answer within a fraction of a second.
bool CompositorDrawsTitleBars();

// Whether the program's top-level windows carry a title bar of its own: the
// choice made before the toolkit started, where the toolkit did go to Wayland.
bool ProgramDrawsTitleBars();
