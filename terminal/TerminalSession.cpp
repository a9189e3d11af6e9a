#include "terminal/TerminalSession.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_endingSignal = 0;
volatile std::sig_atomic_t g_stopRequest = 0;
volatile std::sig_atomic_t g_sizeChange = 0;

constexpr int EndingSignals[] = {SIGINT, SIGHUP, SIGTERM, SIGQUIT};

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
    if (before.sa_handler == SIG_IGN)
        ::sigaction(signal, &before, nullptr);
}

void Default(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// Best effort: after a hang-up the terminal takes nothing more.
void WriteQuietly(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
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
        WriteQuietly(m_out, HideCursor);
        m_cursorHidden = true;
    }
}

void TerminalSession::Restore()
{
    if (m_cursorHidden) {
        WriteQuietly(m_out, ShowCursor);
        m_cursorHidden = false;
    }
    if (m_entered && m_saved)
        ::tcsetattr(m_tty, TCSANOW, &m_original);
    m_entered = false;
}

int TerminalSession::EndingSignal() { return g_endingSignal; }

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
    if (m_cursorHidden)
        WriteQuietly(m_out, "\r\n");
    Restore();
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
