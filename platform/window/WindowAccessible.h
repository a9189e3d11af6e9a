#pragma once

// What assistive technology reads of a window. Only the window code includes
// this.

class WindowWidget;

// A child window reads as its window text (its name), the description it
// gives, busy while it says so, and in the program's language; a top-level
// window reads as a frame named by its caption. Menu items read as their
// text, with their shortcut label as the shortcut. Safe to call often.
void InstallWindowAccessibility();

// Tell assistive technology that a child window's text, description or busy
// state has changed, with the new value.
void NotifyAccessibleNameChanged(WindowWidget* widget);
void NotifyAccessibleDescriptionChanged(WindowWidget* widget);
void NotifyAccessibleBusyChanged(WindowWidget* widget);
