#pragma once

// Whether a window shows the picture's pixels one for one (a device pixel
// ratio of 1), asked at every present. The toolkit works the ratio out anew
// each time from the window's screen and the scaling settings, which a race
// tick paid for every 10 ms; the answer is kept until the window moves to
// another screen or its screen's dots per inch change.

#include <QMetaObject>
#include <QPointer>
#include <QWindow>

class UnscaledWindow {
public:
    UnscaledWindow() = default;
    ~UnscaledWindow();
    UnscaledWindow(const UnscaledWindow&) = delete;
    UnscaledWindow& operator=(const UnscaledWindow&) = delete;

    bool Is(QWindow* window);

private:
    void Forget();

    QPointer<QWindow> m_window;
    bool m_known = false;
    bool m_unscaled = false;
    QMetaObject::Connection m_screenChanged;
    QMetaObject::Connection m_dotsPerInchChanged;
};
