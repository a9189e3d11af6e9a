#pragma once

// How many screen pixels a window shows each of the picture's pixels as, on
// each side, asked at every present. The toolkit works the device pixel
// ratio out anew each time from the window's screen and the scaling
// settings, which a race tick paid for every 10 ms; the answer is kept until
// the window moves to another screen or its screen's dots per inch change.

#include <QMetaObject>
#include <QPointer>
#include <QWindow>

class WindowScale {
public:
    WindowScale() = default;
    ~WindowScale();
    WindowScale(const WindowScale&) = delete;
    WindowScale& operator=(const WindowScale&) = delete;

    // The window's device pixel ratio when it is a whole number (1 when the
    // window is not scaled), 0 when it is a fraction.
    int WholeFactor(QWindow* window);

private:
    void Forget();

    QPointer<QWindow> m_window;
    bool m_known = false;
    int m_factor = 0;
    QMetaObject::Connection m_screenChanged;
    QMetaObject::Connection m_dotsPerInchChanged;
};
