#include "platform/desktop/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/CWnd.h"
#include "platform/FrameworkIds.h"
#include "platform/boxes/ApplicationRecord.h"
#include "platform/boxes/ModalOwner.h"

namespace {

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by the handler, read by the event loop.
int g_pipe[2] = {-1, -1};
// Lock-free, so the handler may touch it whichever thread it runs on.
std::atomic<int> g_signalsSeen = 0;
static_assert(std::atomic<int>::is_always_lock_free);

void OnEndingSignal(int signo)
{
    if (g_signalsSeen.fetch_add(1) > 0) {
        // Already ending: this one ends the program at once, as though it had
        // never been caught. It is blocked here and arrives on return.
        ::signal(signo, SIG_DFL);
        ::raise(signo);
        return;
    }
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a byte the loop has not read: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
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
