#pragma once

// A connection of the test's own to the X server the program runs on: what
// the screen shows, read back pixel by pixel, and where a window lies on it.

#include <QImage>
#include <QMargins>
#include <QRect>

#include <chrono>
#include <optional>
#include <string>

struct _XDisplay;

class XScreen {
public:
    explicit XScreen(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool Connected() const { return m_display != nullptr; }
    // Closes the connection while the server is still there: closed on a
    // server that is gone, the X library would end the test's process.
    // Nothing may be asked of the screen afterwards.
    void Close();
    _XDisplay* Handle() const { return m_display; }

    // What the screen shows in rect now, every window over it included;
    // the part of rect off the screen stays black.
    QImage Grab(const QRect& rect) const;
    // The window's rectangle on the screen, border excluded; nothing when the
    // window is gone or not mapped.
    std::optional<QRect> MappedWindowRect(unsigned long window) const;

    // What a window manager says its frame adds around the window (left,
    // top, right, bottom); nothing when it says nothing.
    std::optional<QMargins> FrameExtents(unsigned long window) const;
    // Whether a window manager has announced itself on the root window.
    bool WindowManagerRunning() const;
    // Whether the window manager takes in a window mapped now, which it
    // starts to do some time after it has announced itself: a window a
    // program maps before that is never shown. Tried with a small window of
    // the test's own, mapped again while it is not taken in, until the window
    // manager has given it a state (WM_STATE) or the time is up.
    bool WindowManagerTakesInWindows(std::chrono::milliseconds patience) const;

private:
    _XDisplay* m_display = nullptr;
    QRect m_screen;
};
