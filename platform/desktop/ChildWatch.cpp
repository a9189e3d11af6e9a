#include "platform/desktop/ChildWatch.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "platform/desktop/ToolkitOnlyEnvironment.h"

namespace {

// A process descriptor tells the event loop when the child has ended, with no
// signal handler of our own: a SIGCHLD handler would compete with the
// toolkit's own child handling and with anything else in the process. Where
// the kernel has none, the child is looked at a few times a second while it
// runs.
constexpr int PollMs = 200;

int OpenProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    static_cast<void>(pid);
    errno = ENOSYS;
    return -1;
#endif
}

class ChildWatcher : public QObject {
public:
    ChildWatcher(pid_t pid, std::function<void(const ChildEnd&)> onEnd)
        : QObject(QCoreApplication::instance()), m_pid(pid), m_onEnd(std::move(onEnd))
    {
        m_fd = OpenProcessDescriptor(pid);
        if (m_fd >= 0) {
            ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
            m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
            QObject::connect(m_notifier, &QSocketNotifier::activated, this,
                             [this] { CheckEnded(); });
        } else {
            m_poll = new QTimer(this);
            QObject::connect(m_poll, &QTimer::timeout, this, [this] { CheckEnded(); });
            m_poll->start(PollMs);
        }
    }

    ~ChildWatcher() override
    {
        // The application is going and the child still runs: it is no longer
        // ours to wait for, and whoever inherits it reaps it.
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    void CheckEnded()
    {
        int status = 0;
        const pid_t got = ::waitpid(m_pid, &status, WNOHANG);
        if (got == 0)
            return;  // still running
        if (got < 0 && errno == EINTR)
            return;
        ChildEnd end;
        if (got == m_pid) {
            end.exited = WIFEXITED(status);
            end.code = end.exited ? WEXITSTATUS(status) : -1;
        } else {
            // Reaped by someone else (SIGCHLD ignored by the process, say):
            // its status is lost, and nothing says it failed.
            end.exited = true;
            end.code = 0;
        }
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

    pid_t m_pid = -1;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_poll = nullptr;
    std::function<void(const ChildEnd&)> m_onEnd;
};

// Spawn attributes that give the child a clean start: no blocked signals, the
// default action for every signal, a session of its own.
struct SpawnSetup {
    SpawnSetup()
    {
        ::posix_spawnattr_init(&attr);
        ::posix_spawn_file_actions_init(&actions);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        ::posix_spawnattr_setsigmask(&attr, &none);
        ::posix_spawnattr_setsigdefault(&attr, &all);
        ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSID);
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
};

}  // namespace

bool StartWatchedChild(const std::vector<std::string>& argv,
                       std::function<void(const ChildEnd&)> onEnd)
{
    if (argv.empty() || !QCoreApplication::instance()) {
        errno = EINVAL;
        return false;
    }
    std::vector<char*> words;
    for (const std::string& word : argv)
        words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);

    const SpawnSetup setup;
    EnvironmentForChildren environment;
    pid_t pid = -1;
    // The C library reports a program it could not run (not found, not
    // executable) here, not as an exit status of the child.
    const int error =
        ::posix_spawnp(&pid, words[0], &setup.actions, &setup.attr, words.data(),
                      environment.Get());
    if (error != 0) {
        errno = error;
        return false;
    }
    new ChildWatcher(pid, std::move(onEnd));
    return true;
}
