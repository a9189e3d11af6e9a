#include "platform/desktop/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "platform/CWnd.h"
#include "platform/FrameworkIds.h"
#include "platform/boxes/ApplicationRecord.h"
#include "platform/boxes/ModalOwner.h"

namespace {

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by the handler, read by the event loop.
int g_pipe[2] = {-1, -1};

// Signals that come within this long of the first are the same request: a
// logout sends SIGTERM and at once SIGHUP, a closed terminal may add SIGINT,
// and a program stopped meanwhile gets them all together when it goes on. The
// ending goes on and writes the profile. One that comes later, while the
// program is still ending, is a person who has waited and asks again (a
// second Ctrl+C on a program that is stuck): it ends the program at once, by
// that signal, without waiting for the exit path.
constexpr long long SameRequestNanoseconds = 3'000'000'000;

// When the first signal came, on the monotonic clock; 0 while none has. Lock-
// free, so the handler may touch it whichever thread it runs on.
std::atomic<long long> g_firstSignalAt = 0;
static_assert(std::atomic<long long>::is_always_lock_free);

long long MonotonicNanoseconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
    // Never 0, which stands for "no signal yet".
    return std::max(1LL, now.tv_sec * 1'000'000'000LL + now.tv_nsec);
}

void OnEndingSignal(int signo)
{
    const int saved = errno;
    const long long now = MonotonicNanoseconds();
    long long first = 0;
    if (g_firstSignalAt.compare_exchange_strong(first, now)) {
        const char byte = 1;
        // A full pipe already holds a byte the loop has not read: nothing is lost.
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    } else if (now - first >= SameRequestNanoseconds) {
        // Asked again, later: end now, as though the signal had never been
        // caught. It is blocked here and arrives on return.
        ::signal(signo, SIG_DFL);
        ::raise(signo);
    }
    errno = saved;
}

// Closes an open menu, then the boxes innermost first. A box asked to cancel
// may decline (a dialog decides on its Cancel itself), so one still up is then
// ended.
void CloseModalBoxes()
{
    for (int round = 0; round < 64; ++round) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
    for (int round = 0; round < 64; ++round) {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(box)) {
            dialog->reject();
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        } else {
            box->close();
            if (box->isVisible())
                box->hide();
        }
    }
}

void EndAsExitDoes()
{
    CloseModalBoxes();
    // A modal loop told to end returns only when control gets back to it; the
    // main window may go only once every such loop has, since the boxes are
    // its children. A box opened meanwhile is closed on the next look.
    if (OpenModalLoops() > 0 || QApplication::activeModalWidget()) {
        QTimer::singleShot(0, qApp, EndAsExitDoes);
        return;
    }
    if (CWnd* main = ApplicationMainWindow())
        main->SendMessage(WM_COMMAND, ID_APP_EXIT);
    else
        QApplication::quit();
}

void OnSignalByte()
{
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    // Out of the notifier's own call, from the loop that is running.
    QTimer::singleShot(0, qApp, EndAsExitDoes);
}

}  // namespace

void UnblockEndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signo : EndingSignals)
        sigaddset(&set, signo);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void CatchTerminationSignals()
{
    if (g_pipe[0] >= 0 || !qApp)
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;  // the signals keep their default: they end the program
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { OnSignalByte(); });

    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    // Interrupted system calls go on; the three never run over one another.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signo : EndingSignals)
        sigaddset(&action.sa_mask, signo);
    for (const int signo : EndingSignals) {
        // A signal ignored by whoever started us (nohup) stays ignored.
        struct sigaction previous {};
        if (::sigaction(signo, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signo, &action, nullptr);
    }
}
