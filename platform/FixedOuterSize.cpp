/*
 * Re-fits the window after events that may change its decoration, so that its inner part plus the
 * frame keeps the outer size given at construction.
 */
#include "platform/FixedOuterSize.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

FixedOuterSize::FixedOuterSize(QWidget* window, QSize outer)
    : QObject(window), m_window(window), m_outer(outer)
{
    m_window->setFixedSize(m_outer);
    m_window->installEventFilter(this);
}

bool FixedOuterSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            // The window manager's extents may arrive with the event that
            // follows this one; look once the event is done.
            QTimer::singleShot(0, this, [this] { Fit(); });
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FixedOuterSize::Fit()
{
    if (!m_window->isVisible() || m_window->isMinimized())
        return;
    const QSize decoration = m_window->frameGeometry().size() - m_window->geometry().size();
    // An outer 400x300 with a frame taking 8x30 leaves 392x270; the 1x1 floor covers decoration
    // larger than the outer size.
    const QSize inner = (m_outer - decoration).expandedTo(QSize(1, 1));
    // setFixedSize can raise another Resize and so another Fit; skipping it once both limits match
    // ends that cycle.
    if (m_window->minimumSize() != inner || m_window->maximumSize() != inner)
        m_window->setFixedSize(inner);
}
