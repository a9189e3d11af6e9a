#pragma once

// A read-only look inside one window of the layer, for tests and
// measurements: its widget, its surface, its geometry and its timers.
// Nothing here changes the window.

#include <QColor>
#include <QImage>
#include <QRect>

#include "platform/WinTypes.h"
#include "platform/window/WindowWidget.h"

class CWnd;
class WindowRecord;

class WindowProbe {
public:
    // A window that is gone, or has not been made yet, shows nothing.
    explicit WindowProbe(const CWnd* wnd);

    bool Exists() const { return m_record != nullptr; }
    WindowWidget* Widget() const;
    // What the screen shows of the client area.
    const QImage& Surface() const;
    // Client area in widget coordinates, inside the border and the menu bar.
    QRect ClientRectInWidget() const;
    int BorderWidth() const;
    QColor BackgroundColor() const;
    // The toolkit's id of the program's timer, 0 when it does not run.
    int ToolkitTimer(UINT_PTR programId) const;
    bool HasTimers() const;

private:
    const WindowRecord* m_record;
};
