#include "platform/window/LateBridgeTelling.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/window/AccessibleBusEvents.h"

namespace {

using namespace std::chrono_literals;

// Often at first, when the launcher's answer is due, then seldom: a
// launcher that comes up late is still followed for a while.
constexpr auto FirstInterval = 50ms;
constexpr auto LaterInterval = 1000ms;
constexpr qint64 FirstIntervalsForMs = 10'000;
constexpr qint64 GiveUpAfterMs = 30'000;

const QString WatchName = QStringLiteral("LateBridgeWatch");

class LateBridgeWatch : public QObject {
public:
    explicit LateBridgeWatch(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(WatchName);
        window->installEventFilter(this);
        m_timer.setInterval(FirstInterval);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowActivate &&
            !AccessibilityBridgeConnected() && !m_gaveUp) {
            m_missed = true;
            if (!m_timer.isActive()) {
                m_since.start();
                m_timer.start();
            }
        }
        return false;
    }

private:
    void Look()
    {
        if (AccessibilityBridgeConnected()) {
            m_timer.stop();
            TellIfStillActive();
            return;
        }
        if (m_since.elapsed() >= GiveUpAfterMs) {
            m_timer.stop();
            m_gaveUp = true;
        } else if (m_since.elapsed() >= FirstIntervalsForMs) {
            m_timer.setInterval(LaterInterval);
        }
    }

    // The activation first, then the focus, as the bridge tells them: a
    // reader follows focus only in the window it knows to be active.
    void TellIfStillActive()
    {
        if (!m_missed || !m_window || !m_window->isActiveWindow())
            return;
        m_missed = false;
        if (QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_window.data()))
            SendWindowActivated(window, window->text(QAccessible::Name));
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() == m_window)
            if (QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(focus))
                SendFocused(focused);
    }

    QPointer<QWidget> m_window;
    QTimer m_timer;
    QElapsedTimer m_since;
    bool m_missed = false;
    bool m_gaveUp = false;
};

}  // namespace

void TellActivationWhenTheBridgeComes(QWidget* window)
{
    // Found by its name: without a meta-object of its own, a search by its
    // type would take any child for it.
    if (!window || window->findChild<QObject*>(WatchName, Qt::FindDirectChildrenOnly))
        return;
    new LateBridgeWatch(window);
}
