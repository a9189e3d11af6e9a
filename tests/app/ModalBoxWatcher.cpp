/*
 * Polls from a timer for the active modal box, records it, lets the test's callback act on it,
 * then closes it.
 */
#include "ModalBoxWatcher.h"

#include <QApplication>

#include "platform/CWinApp.h"
#include "tests/support/WindowProbe.h"

ModalBoxWatcher::ModalBoxWatcher(std::function<void(QWidget*)> whileUp)
    : m_whileUp(std::move(whileUp))
{
    // Modal loops keep running timers: this one fires inside the box's own loop.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
    m_timer.start(5);
}

ModalBoxWatcher::~ModalBoxWatcher() { m_timer.stop(); }

void ModalBoxWatcher::Look()
{
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible())
        return;
    SeenBox seen;
    seen.title = box->windowTitle();
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
        seen.isMessageBox = true;
        seen.text = message->text();
        seen.icon = message->icon();
    }
    const QWidget* main = WindowProbe(AfxGetMainWnd()).Widget();
    // Without a main window the answer is false, so a box with no parent is not counted as owned.
    seen.ownedByMainWindow = main && box->parentWidget() == main;
    // Recorded before the callback runs, so the callback already finds this box in Seen().
    m_seen.push_back(seen);
    if (m_whileUp)
        m_whileUp(box);
    box->close();
}
