/*
 * Keeps the answer to whether a window's device pixel ratio is exactly 1; a signal from the window
 * or its screen just clears m_known, and the next call reads the ratio again.
 */
#include "platform/window/UnscaledWindow.h"

#include <QScreen>

UnscaledWindow::~UnscaledWindow()
{
    // The connected lambdas capture this, so they must not outlive it.
    Forget();
}

bool UnscaledWindow::Is(QWindow* window)
{
    if (m_known && window == m_window)
        return m_unscaled;
    Forget();
    m_window = window;
    m_unscaled = window->devicePixelRatio() == 1.0;
    m_known = true;
    m_screenChanged = QObject::connect(window, &QWindow::screenChanged, [this] { m_known = false; });
    if (QScreen* screen = window->screen())
        m_dotsPerInchChanged =
            QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, [this] { m_known = false; });
    return m_unscaled;
}

void UnscaledWindow::Forget()
{
    QObject::disconnect(m_screenChanged);
    QObject::disconnect(m_dotsPerInchChanged);
    m_known = false;
}
