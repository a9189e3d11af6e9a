#include "PseudoTerminal.h"

#include <cerrno>
#include <csignal>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

namespace {

// Takes away, for good and for what this process runs, the superuser's
// power to open or search a file its mode does not allow; true where there
// was nothing to take.
bool DropOverridingFileModes()
{
    if (::geteuid() != 0)
        return true;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0)
            return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned mask = ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    data[0].effective &= mask;
    data[0].permitted &= mask;
    data[0].inheritable &= mask;
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

PseudoTerminal::PseudoTerminal(const std::vector<std::string>& argv, const Environment& env,
                               unsigned short columns, unsigned short rows)
    : PseudoTerminal(argv, env, [&] {
          TerminalOptions options;
          options.columns = columns;
          options.rows = rows;
          return options;
      }())
{
}

PseudoTerminal::PseudoTerminal(const std::vector<std::string>& argv, const Environment& env,
                               const TerminalOptions& options)
{
    std::vector<std::string> entries;
    for (const auto& [name, value] : env)
        entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);

    struct winsize size {};
    size.ws_col = options.columns;
    size.ws_row = options.rows;
    int slave = -1;
    if (::openpty(&m_master, &slave, nullptr, nullptr, &size) == 0) {
        // The modes before the program can change them: read after the fork,
        // they may already be the program's own.
        ::tcgetattr(m_master, &m_modesAtStart);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_master);
            if (options.controlling) {
                // A session of its own, the terminal its controlling terminal.
                if (::login_tty(slave) != 0)
                    ::_exit(126);
            } else {
                // A session of its own without a controlling terminal.
                ::setsid();
                for (int fd = 0; fd < 3; ++fd)
                    ::dup2(slave, fd);
                ::close(slave);
            }
        }
    }
    if (m_pid == 0) {
        for (const int signal : options.ignoredSignals)
            ::signal(signal, SIG_IGN);
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int signal : options.blockedSignals)
            sigaddset(&blocked, signal);
        ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
        // The terminal's mode is taken away, and the superuser loses what lets
        // it open a file whatever its mode, for the program too: it stays the
        // same user, so it still reaches its own files wherever the tree was
        // built (a folder only its owner may enter, for one).
        if (options.foreignTerminal && (::fchmod(STDIN_FILENO, 0) != 0 || !DropOverridingFileModes()))
            ::_exit(126);
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    if (slave >= 0)
        ::close(slave);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_pid > 0 && !m_status) {
        ::kill(m_pid, SIGKILL);
        Reap(true);
    }
    if (m_master >= 0)
        ::close(m_master);
}

std::optional<struct termios> PseudoTerminal::Modes() const
{
    struct termios modes {};
    if (m_master < 0 || ::tcgetattr(m_master, &modes) != 0)
        return std::nullopt;
    return modes;
}

bool PseudoTerminal::Reap(bool wait)
{
    if (m_status)
        return true;
    int status = 0;
    const pid_t pid = ::waitpid(m_pid, &status, wait ? 0 : WNOHANG);
    if (pid != m_pid)
        return false;
    ExitStatus exit;
    exit.exited = WIFEXITED(status);
    exit.code = exit.exited ? WEXITSTATUS(status) : -1;
    exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    m_status = exit;
    return true;
}

bool PseudoTerminal::ReadSome(std::chrono::milliseconds timeout)
{
    if (m_master < 0)
        return false;
    struct pollfd fd {m_master, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    // EIO: the slave side is closed, the program has ended.
    if (n <= 0)
        return false;
    m_output.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool PseudoTerminal::ReadUntil(const std::string& text, std::chrono::milliseconds timeout,
                               std::size_t offset)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (m_output.find(text, offset) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        if (!ReadSome(std::min(left, std::chrono::milliseconds(100))) && Reap(false)) {
            while (ReadSome(std::chrono::milliseconds(0))) {
            }
            return m_output.find(text, offset) != std::string::npos;
        }
    }
    return true;
}

std::optional<ExitStatus> PseudoTerminal::ReadToEnd(std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (!ReadSome(std::chrono::milliseconds(50)) && Reap(false)) {
            while (ReadSome(std::chrono::milliseconds(0))) {
            }
            return m_status;
        }
    }
    return std::nullopt;
}

void PseudoTerminal::Type(const std::string& keys)
{
    if (m_master >= 0)
        (void)!::write(m_master, keys.data(), keys.size());
}

void PseudoTerminal::HangUp()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}

bool SameModes(const struct termios& a, const struct termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}
