/*
 * Starts a child process and reports its end through a callback run from the Qt event loop. Each
 * child gets its own watcher, woken by a descriptor or a timer, which asks the child whether it
 * has ended and deletes itself once it has.
 */
#include "platform/shell/ChildWatch.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <memory>

namespace {

class ChildWatcher : public QObject {
public:
    ChildWatcher(std::unique_ptr<WatchedChild> child, std::function<void(const ChildEnd&)> onEnd)
        : QObject(QCoreApplication::instance()), m_child(std::move(child)),
          m_onEnd(std::move(onEnd))
    {
        // A negative descriptor leaves nothing to wait on, so the child is asked at a fixed
        // interval instead.
        if (m_child->EndDescriptor() >= 0) {
            m_notifier = new QSocketNotifier(m_child->EndDescriptor(), QSocketNotifier::Read, this);
            QObject::connect(m_notifier, &QSocketNotifier::activated, this,
                             [this] { CheckEnded(); });
        } else {
            m_poll = new QTimer(this);
            QObject::connect(m_poll, &QTimer::timeout, this, [this] { CheckEnded(); });
            m_poll->start(WatchedChild::PollInterval);
        }
    }

private:
    void CheckEnded()
    {
        ChildEnd end;
        if (!m_child->Ended(end))
            return;
        // Deletion is deferred, so a descriptor still readable, or the next tick, could otherwise
        // call in again while the callback runs its own event loop.
        if (m_notifier)
            m_notifier->setEnabled(false);
        if (m_poll)
            m_poll->stop();
        // The report may run a modal loop; this object is gone by then.
        const auto onEnd = std::move(m_onEnd);
        deleteLater();
        if (onEnd)
            onEnd(end);
    }

    // Goes with this object, as the application object's child: a child
    // still running then is no longer ours to wait for.
    std::unique_ptr<WatchedChild> m_child;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_poll = nullptr;
    std::function<void(const ChildEnd&)> m_onEnd;
};

}  // namespace

bool StartWatchedChild(const std::vector<std::string>& argv,
                       std::function<void(const ChildEnd&)> onEnd)
{
    // Checked before the start, so that no child is launched without an application object to own
    // its watcher.
    if (argv.empty() || !QCoreApplication::instance()) {
        errno = EINVAL;
        return false;
    }
    std::unique_ptr<WatchedChild> child = WatchedChild::Start(argv);
    if (!child)
        return false;
    new ChildWatcher(std::move(child), std::move(onEnd));
    return true;
}
