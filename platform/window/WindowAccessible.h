#pragma once

// What assistive technology reads of a window. Only the window code includes
// this.

#include <QString>

class QWidget;

// What a window's widget tells assistive technology besides its text. The
// widget answers through this, so that what reads it needs no widget of the
// window code's.
class AccessibleWindow {
public:
    virtual bool AccessibleBusy() const = 0;
    virtual const QString& AccessibleDescription() const = 0;

protected:
    ~AccessibleWindow() = default;
};

// A child window reads as its window text (its name), the description it
// gives, busy while it says so, and in the program's language; a top-level
// window reads as a frame named by its caption. Menu items read as their
// text, with their shortcut label as the shortcut. Safe to call often.
void InstallWindowAccessibility();

// Tell assistive technology that a child window's text, description or busy
// state has changed, with the new value.
void NotifyAccessibleNameChanged(QWidget* widget);
void NotifyAccessibleDescriptionChanged(QWidget* widget);
void NotifyAccessibleBusyChanged(QWidget* widget);
