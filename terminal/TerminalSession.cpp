#include "terminal/TerminalSession.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_endingSignal = 0;
volatile std::sig_atomic_t g_stopRequest = 0;
volatile std::sig_atomic_t g_sizeChange = 0;

constexpr int EndingSignals[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT};

// The ending signals the program was started ignoring (nohup), as a mask.
volatile std::sig_atomic_t g_ignoredAtStart = 0;

// How long the writes that put the terminal back may wait for it to take
// them: a terminal held with Ctrl+S, or a reader that never reads, must not
// keep an ending signal from ending the program.
constexpr long CleanUpPatienceNanoseconds = 1'000'000'000L;

void OnEndingSignal(int signal) { g_endingSignal = signal; }
void OnStop(int) { g_stopRequest = 1; }
void OnSizeChange(int) { g_sizeChange = 1; }

// Without SA_RESTART, so that a wait or a write blocked on the terminal
// returns and the race loop sees the signal at once. A signal the program
// was started ignoring (nohup) stays ignored.
void Catch(int signal, void (*handler)(int))
{
    struct sigaction action {};
    struct sigaction before {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &before);
    if (before.sa_handler == SIG_IGN) {
        ::sigaction(signal, &before, nullptr);
        g_ignoredAtStart = g_ignoredAtStart | (1 << signal);
    }
}

void Default(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

std::timespec Now()
{
    std::timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

std::timespec Deadline()
{
    std::timespec t = Now();
    t.tv_nsec += CleanUpPatienceNanoseconds;
    t.tv_sec += t.tv_nsec / 1'000'000'000L;
    t.tv_nsec %= 1'000'000'000L;
    return t;
}

// Milliseconds left until the deadline, 0 once it has passed.
int MillisecondsUntil(const std::timespec& deadline)
{
    const std::timespec now = Now();
    const long long left = (deadline.tv_sec - now.tv_sec) * 1000LL +
                           (deadline.tv_nsec - now.tv_nsec) / 1'000'000L;
    return left > 0 ? static_cast<int>(left) : 0;
}

// Best effort, and never past the deadline: after a hang-up the terminal
// takes nothing more, and a held one may never take it. Room is asked for
// before each write, so that a descriptor that blocks (one shared with the
// shell) is not written while the terminal is held.
void WriteQuietly(int fd, std::string_view text, const std::timespec& deadline)
{
    while (!text.empty()) {
        struct pollfd room {fd, POLLOUT, 0};
        const int ready = ::poll(&room, 1, MillisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (room.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return;
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Waits until fd takes more output or a signal that ends the program has
// come; false for the signal or a terminal that is gone. The ending signals
// are blocked from the look at the flag until the wait has begun, so one
// that comes in between still ends the wait.
bool WaitForRoom(int fd)
{
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : EndingSignals)
        sigaddset(&ending, signal);
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    // Unblocked while waiting even where whoever started the program had
    // them blocked.
    sigset_t during = before;
    for (const int signal : EndingSignals)
        sigdelset(&during, signal);
    bool room = false;
    if (!g_endingSignal) {
        struct pollfd wait {fd, POLLOUT, 0};
        const int ready = ::ppoll(&wait, 1, nullptr, &during);
        room = ready < 0 ? errno == EINTR : (wait.revents & (POLLERR | POLLNVAL)) == 0;
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return room && !g_endingSignal;
}

constexpr std::string_view HideCursor = "\x1b[?25l";
constexpr std::string_view ShowCursor = "\x1b[0m\x1b[?25h";

}  // namespace

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        if (g_endingSignal)
            return false;
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A slow reader (a terminal held with Ctrl+S, a full pipe read
        // later) is waited for: the output is the whole answer.
        if (n < 0 && errno == EAGAIN) {
            if (!WaitForRoom(fd))
                return false;
            continue;
        }
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

TerminalSession::TerminalSession(int tty, int out) : m_tty(tty), m_out(out)
{
    m_saved = ::tcgetattr(m_tty, &m_original) == 0;
    for (const int signal : EndingSignals)
        Catch(signal, OnEndingSignal);
    Catch(SIGTSTP, OnStop);
    Catch(SIGWINCH, OnSizeChange);
    // A mask inherited from whoever started the program would keep Ctrl+C
    // and the hang-up from the race for good.
    sigset_t caught;
    sigemptyset(&caught);
    for (const int signal : EndingSignals)
        sigaddset(&caught, signal);
    sigaddset(&caught, SIGTSTP);
    sigaddset(&caught, SIGWINCH);
    ::sigprocmask(SIG_UNBLOCK, &caught, nullptr);
}

TerminalSession::~TerminalSession()
{
    Restore();
    for (const int signal : EndingSignals)
        Default(signal);
    Default(SIGTSTP);
    Default(SIGWINCH);
}

void TerminalSession::Enter(bool hideCursor)
{
    if (m_saved) {
        struct termios modes = m_original;
        // Signals stay on: Ctrl+C and Ctrl+Z reach the program as signals.
        modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        modes.c_cc[VMIN] = 1;
        modes.c_cc[VTIME] = 0;
        ::tcsetattr(m_tty, TCSANOW, &modes);
    }
    m_entered = true;
    if (hideCursor) {
        WriteQuietly(m_out, HideCursor, Deadline());
        m_cursorHidden = true;
    }
}

void TerminalSession::Restore() { Restore(Deadline()); }

void TerminalSession::Restore(const std::timespec& deadline)
{
    if (m_cursorHidden) {
        WriteQuietly(m_out, ShowCursor, deadline);
        m_cursorHidden = false;
    }
    if (m_entered && m_saved)
        ::tcsetattr(m_tty, TCSANOW, &m_original);
    m_entered = false;
}

int TerminalSession::EndingSignal() { return g_endingSignal; }

bool TerminalSession::IgnoredAtStart(int signal) { return (g_ignoredAtStart & (1 << signal)) != 0; }

bool TerminalSession::TakeStopRequest()
{
    const bool stop = g_stopRequest != 0;
    g_stopRequest = 0;
    return stop;
}

bool TerminalSession::TakeSizeChange()
{
    const bool change = g_sizeChange != 0;
    g_sizeChange = 0;
    return change;
}

void TerminalSession::EndBy(int signal)
{
    // The line the race stood on is left whole; the shell's prompt comes
    // on a fresh one.
    // The line end and the terminal put back share one deadline.
    const std::timespec deadline = Deadline();
    if (m_cursorHidden)
        WriteQuietly(m_out, "\r\n", deadline);
    Restore(deadline);
    Default(signal);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    // Not reached while the signal's default action ends the process.
    ::_exit(128 + signal);
}

void TerminalSession::StopAndContinue()
{
    const bool hidden = m_cursorHidden;
    const bool entered = m_entered;
    Restore();
    Default(SIGTSTP);
    ::raise(SIGTSTP);
    // Here again after SIGCONT.
    Catch(SIGTSTP, OnStop);
    if (entered)
        Enter(hidden);
}
