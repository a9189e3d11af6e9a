#pragma once

// Drives modal boxes from inside their own modal loop: a test arms a handler
// (OnNext) or a watch (BoxWatch), then runs the code that opens the box; the
// handler runs as soon as the box is the active modal widget. Nothing waits a
// fixed time.

#include <functional>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "tests/support/EventLoop.h"

namespace modal {

// Runs its handler once, on the next visible modal widget that is not
// `after` (so that a box opened over another is told apart from it). Armed
// for as long as it lives, and at most timeoutMs: a handler that never ran
// shows in Ran() instead of reaching into a later test.
class OnNext {
public:
    explicit OnNext(std::function<void(QWidget*)> handler, QWidget* after = nullptr,
                    int timeoutMs = 10000)
        : m_handler(std::move(handler)), m_after(after), m_timeoutMs(timeoutMs)
    {
        m_clock.start();
        QObject::connect(m_poll.get(), &QTimer::timeout, [this] { Poll(); });
        m_poll->start(5);
    }
    ~OnNext() { m_poll->stop(); }
    OnNext(const OnNext&) = delete;
    OnNext& operator=(const OnNext&) = delete;

    bool Ran() const { return m_ran; }

private:
    void Poll()
    {
        QWidget* box = QApplication::activeModalWidget();
        const bool ready = box && box != m_after.data() && box->isVisible();
        if (!ready && m_clock.elapsed() < m_timeoutMs)
            return;
        m_poll->stop();
        if (ready) {
            m_ran = true;
            m_handler(box);
        }
    }

    std::function<void(QWidget*)> m_handler;
    QPointer<QWidget> m_after;
    int m_timeoutMs = 10000;
    QElapsedTimer m_clock;
    std::unique_ptr<QTimer> m_poll = std::make_unique<QTimer>();
    bool m_ran = false;
};

// What a watch saw of a box.
struct SeenBox {
    QString title;
    QString text;                          // a message box's text, else empty
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool isMessageBox = false;
    QPointer<QWidget> parent;              // the window it is modal to
};

// Which boxes a watch answers.
enum class Boxes {
    MessageBoxes,   // message boxes only; dialogs are left to the test's own driver
    EveryModalBox,  // file dialogs and the like too
};

// For as long as it lives: every box that comes up is recorded and closed (a
// message box with its default answer, any other box as its close button
// does), so that a box nobody expected shows up in the test instead of holding
// it up. `whileUp`, when given, runs while the box is up, before it is closed.
class BoxWatch {
public:
    explicit BoxWatch(Boxes which = Boxes::MessageBoxes,
                      std::function<void(QWidget*)> whileUp = {})
        : m_which(which), m_whileUp(std::move(whileUp))
    {
        // Modal loops keep running timers: this one fires inside the box's own loop.
        QObject::connect(m_poll.get(), &QTimer::timeout, [this] { Poll(); });
        m_poll->start(5);
    }
    ~BoxWatch() { m_poll->stop(); }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    const QList<SeenBox>& Seen() const { return m_seen; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const SeenBox& seen : m_seen)
            texts << seen.text;
        return texts;
    }

private:
    void Poll()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        auto* message = qobject_cast<QMessageBox*>(box);
        if (!message && m_which == Boxes::MessageBoxes)
            return;
        SeenBox seen;
        seen.title = box->windowTitle();
        seen.parent = box->parentWidget();
        if (message) {
            seen.isMessageBox = true;
            seen.text = message->text();
            seen.icon = message->icon();
        }
        m_seen.push_back(seen);
        if (m_whileUp)
            m_whileUp(box);
        if (message)
            message->done(QMessageBox::Ok);
        else
            box->close();
    }

    Boxes m_which;
    std::function<void(QWidget*)> m_whileUp;
    std::unique_ptr<QTimer> m_poll = std::make_unique<QTimer>();
    QList<SeenBox> m_seen;
};

using testloop::WaitFor;

}  // namespace modal
