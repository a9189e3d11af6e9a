#pragma once

// Drives modal boxes from inside their own modal loop: a test arms a handler,
// then runs the code that opens the box; the handler runs as soon as the box
// is the active modal widget. Nothing waits a fixed time.

#include <functional>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QPointer>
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

// For as long as it lives: every message box that opens is recorded (title
// and text) and closed with its default answer, so that a box nobody expected
// shows up in the test instead of holding it up.
class MessageBoxWatch {
public:
    MessageBoxWatch()
    {
        QObject::connect(m_poll.get(), &QTimer::timeout, [this] { Poll(); });
        m_poll->start(5);
    }
    ~MessageBoxWatch() { m_poll->stop(); }
    MessageBoxWatch(const MessageBoxWatch&) = delete;
    MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

    struct Seen {
        QString title;
        QString text;
    };
    const QList<Seen>& Boxes() const { return m_seen; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const Seen& seen : m_seen)
            texts << seen.text;
        return texts;
    }

private:
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible())
                continue;
            m_seen.push_back({box->windowTitle(), box->text()});
            box->done(QMessageBox::Ok);
        }
    }

    std::unique_ptr<QTimer> m_poll = std::make_unique<QTimer>();
    QList<Seen> m_seen;
};

using testloop::WaitFor;

}  // namespace modal
