#include "platform/process/WatchedChild.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "platform/process/ToolkitOnlyEnvironment.h"

namespace {

// A process descriptor tells the event loop when the child has ended, with no
// signal handler of our own: a SIGCHLD handler would compete with the
// toolkit's own child handling and with anything else in the process.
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

// The child's standard error: a file in memory of a fixed size, sealed so
// that it can never grow. A pipe would have to be read for as long as anything
// the child left running holds it, and closing it at exit would send those a
// SIGPIPE. Child and program share the file's offset, which is how much has
// been written.
int OpenErrorOutput()
{
    const int fd = ::memfd_create("child-stderr", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    if (::ftruncate(fd, static_cast<off_t>(ChildErrorOutputLimit)) != 0 ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string ReadErrorOutput(int fd)
{
    if (fd < 0)
        return {};
    const off_t written = ::lseek(fd, 0, SEEK_CUR);
    if (written <= 0)
        return {};
    std::string text(std::min(static_cast<std::size_t>(written), ChildErrorOutputLimit), '\0');
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// Spawn attributes that give the child a clean start: no blocked signals, the
// default action for every signal, a session of its own; standard error to
// errorOutput where there is one.
struct SpawnSetup {
    explicit SpawnSetup(int errorOutput)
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
        if (errorOutput >= 0)
            ::posix_spawn_file_actions_adddup2(&actions, errorOutput, STDERR_FILENO);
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

std::unique_ptr<WatchedChild> WatchedChild::Start(const std::vector<std::string>& argv)
{
    if (argv.empty()) {
        errno = EINVAL;
        return nullptr;
    }
    std::vector<char*> words;
    for (const std::string& word : argv)
        words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);

    const int errorOutput = OpenErrorOutput();
    const SpawnSetup setup(errorOutput);
    EnvironmentForChildren environment;
    pid_t pid = -1;
    // The C library reports a program it could not run (not found, not
    // executable) here, not as an exit status of the child.
    const int error =
        ::posix_spawnp(&pid, words[0], &setup.actions, &setup.attr, words.data(),
                      environment.Get());
    if (error != 0) {
        if (errorOutput >= 0)
            ::close(errorOutput);
        errno = error;
        return nullptr;
    }
    return std::unique_ptr<WatchedChild>(new WatchedChild(pid, errorOutput));
}

WatchedChild::WatchedChild(pid_t pid, int errorOutput)
    : m_pid(pid), m_errorOutput(errorOutput), m_endFd(OpenProcessDescriptor(pid))
{
    if (m_endFd >= 0)
        ::fcntl(m_endFd, F_SETFD, FD_CLOEXEC);
}

WatchedChild::~WatchedChild()
{
    if (m_endFd >= 0)
        ::close(m_endFd);
    if (m_errorOutput >= 0)
        ::close(m_errorOutput);
}

bool WatchedChild::Ended(ChildEnd& end)
{
    int status = 0;
    const pid_t got = ::waitpid(m_pid, &status, WNOHANG);
    if (got == 0)
        return false;  // still running
    if (got < 0 && errno == EINTR)
        return false;
    end = ChildEnd{};
    if (got == m_pid) {
        end.exited = WIFEXITED(status);
        end.code = end.exited ? WEXITSTATUS(status) : -1;
    } else {
        // Reaped by someone else (SIGCHLD ignored by the process, say): its
        // status is lost, and nothing says it failed.
        end.exited = true;
        end.code = 0;
    }
    end.errorOutput = ReadErrorOutput(m_errorOutput);
    return true;
}
