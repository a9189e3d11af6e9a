/*
 * Caches a window's scale factor: the connected signals only mark it stale, and the next
 * WholeFactor call recomputes it and reconnects.
 */
#include "platform/window/WindowScale.h"

#include <QScreen>

#include <cmath>

WindowScale::~WindowScale()
{
    // The connected lambdas capture this, so they must not outlive it.
    Forget();
}

int WindowScale::WholeFactor(QWindow* window)
{
    if (m_known && window == m_window)
        return m_factor;
    Forget();
    m_window = window;
    const qreal ratio = window->devicePixelRatio();
    const qreal whole = std::round(ratio);
    // A ratio of 2.0 gives 2; 1.25 rounds to 1, differs, and gives 0.
    m_factor = whole >= 1.0 && ratio == whole ? static_cast<int>(whole) : 0;
    m_known = true;
    m_screenChanged = QObject::connect(window, &QWindow::screenChanged, [this] { m_known = false; });
    if (QScreen* screen = window->screen())
        m_dotsPerInchChanged =
            QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, [this] { m_known = false; });
    return m_factor;
}

void WindowScale::Forget()
{
    QObject::disconnect(m_screenChanged);
    QObject::disconnect(m_dotsPerInchChanged);
    m_known = false;
}
