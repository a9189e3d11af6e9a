#include "platform/process/EndingSignals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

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

}  // namespace

void UnblockEndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signo : EndingSignals)
        sigaddset(&set, signo);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

int CatchEndingSignals()
{
    if (g_pipe[0] >= 0)
        return g_pipe[0];
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return -1;
    }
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
    return g_pipe[0];
}

void TakeEndingRequest(int fd)
{
    char bytes[16];
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
}
