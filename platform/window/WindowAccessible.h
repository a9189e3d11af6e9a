#pragma once

// What assistive technology reads of a window. Only the window code includes
// this.

class WindowWidget;

// A child window reads as its window text (its name) and the description it
// gives, and as busy while it says so; top-level windows keep the toolkit's
// reading, which already names them by their caption. Safe to call often.
void InstallWindowAccessibility();

// Tells assistive technology that a child window's text has changed.
void NotifyAccessibleNameChanged(WindowWidget* widget);
// ... that its busy state has changed.
void NotifyAccessibleBusyChanged(WindowWidget* widget);
