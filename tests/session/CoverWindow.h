#pragma once

// A plain window of the test's own, laid over part of the screen as another
// program's window would be, and taken away again to uncover what it hid.

#include <QRect>
#include <QRgb>

class XScreen;

class CoverWindow {
public:
    // Mapped at once, above every other window; no window manager places it.
    CoverWindow(const XScreen& screen, const QRect& rect, QRgb colour);
    ~CoverWindow();
    CoverWindow(const CoverWindow&) = delete;
    CoverWindow& operator=(const CoverWindow&) = delete;

    // Destroys the window; what it covered is exposed.
    void Remove();

private:
    const XScreen& m_screen;
    unsigned long m_window = 0;
};
