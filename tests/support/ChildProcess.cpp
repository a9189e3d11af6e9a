/*
 * Starts programs in process groups of their own, sends their output to files in a temporary
 * folder, and ends and reaps them. The constructor forks and executes; Wait polls for the end and
 * keeps the exit status, and both Running and Stop build on it. RunTool wraps one such object for
 * a short run and ToolSucceeds reduces its result to a yes or no. The output files go with the
 * object, so they must be read while it still exists.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

ExitStatus FromWaitStatus(int status)
{
    // An exit with code 3 gives exited true, code 3, signal 0; a death by SIGKILL gives exited
    // false, code -1, signal 9.
    ExitStatus s;
    s.exited = WIFEXITED(status);
    s.code = s.exited ? WEXITSTATUS(status) : -1;
    s.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    s.coreDumped = WIFSIGNALED(status) && WCOREDUMP(status);
    return s;
}

std::string MakeTempDir()
{
    // mkdtemp replaces the X's in place, so the pattern must be a writable string; an empty result
    // tells the caller that no folder was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "tekrum-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

}  // namespace

Environment CurrentEnvironment()
{
    Environment env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Split at the first '=' only, so a value may hold more of them: "A=b=c" gives A the value
        // "b=c".
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    return env;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& env,
                           const ChildOptions& options)
    : m_dir(MakeTempDir())
{
    // m_pid stays -1 here, so Started() is false and Wait and Stop do nothing.
    if (argv.empty() || m_dir.empty())
        return;
    const std::string outPath = m_dir + "/stdout";
    const std::string errPath = m_dir + "/stderr";

    // Everything the child needs is prepared before fork: after it, only
    // async-signal-safe calls.
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : env)
        envStrings.push_back(name + "=" + value);
    // These pointers lead into envStrings, which must be complete first: growing it later could
    // move the strings.
    std::vector<char*> envp;
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& s : args)
        argp.push_back(s.data());
    argp.push_back(nullptr);
    const int extraFd = options.extraFd;
    const char* const workingDir = options.workingDir.empty() ? nullptr : options.workingDir.c_str();
    const bool merge = options.mergeOutput;
    const bool passThrough = options.passThrough;
    const std::optional<Account> account = options.account;
    const pid_t parent = ::getpid();
    // Output still buffered would be written once more by the child.
    std::fflush(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        if (!passThrough) {
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // When merged, both streams share one open file and its offset, so their writes follow
            // each other instead of overwriting.
            const int err = merge ? out : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int null = ::open("/dev/null", O_RDONLY);
            if (out < 0 || err < 0 || null < 0)
                ::_exit(127);
            ::dup2(null, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
        }
        // Keeps this process's other descriptors out of the program, and drops the originals of
        // the three just duplicated.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != extraFd)
                ::close(fd);
        // Clears close-on-exec, which would otherwise close the descriptor at the exec.
        if (extraFd >= 0)
            ::fcntl(extraFd, F_SETFD, 0);
        if (workingDir && ::chdir(workingDir) != 0)
            ::_exit(126);
        // Groups first: once the user id is given up, they can no longer be.
        if (account && (::setgroups(0, nullptr) != 0 || ::setgid(account->gid) != 0 ||
                        ::setuid(account->uid) != 0))
            ::_exit(126);
        // Dies with the program that started it, whatever ends that; set
        // after the change of account, which clears it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal would ever come; a changed parent
        // id reveals that.
        if (::getppid() != parent)
            ::_exit(127);
        ::execvpe(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    // A failed fork leaves -1 here. A failed exec shows only later, as exit code 127 from Wait.
    m_pid = pid;
}

ChildProcess::~ChildProcess()
{
    // The program is stopped before its folder goes, and the error code keeps a failed removal
    // from throwing out of the destructor.
    Stop();
    if (!m_dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
}

std::optional<ExitStatus> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    // Once reaped, the process id may be reused, so the kept status is returned without another
    // waitpid.
    if (m_status || m_pid <= 0)
        return m_status;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_status = FromWaitStatus(status);
            return m_status;
        }
        // Tested after waitpid, so a timeout of 0 still looks once.
        if (r < 0 || std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ChildProcess::Running() { return m_pid > 0 && !Wait(std::chrono::milliseconds(0)); }

void ChildProcess::Stop()
{
    if (m_pid <= 0 || m_status)
        return;
    // The whole group: the program and anything it started.
    ::kill(-m_pid, SIGTERM);
    // At worst this takes about 7 seconds: 2 after SIGTERM and 5 after SIGKILL.
    if (!Wait(std::chrono::milliseconds(2000))) {
        ::kill(-m_pid, SIGKILL);
        Wait(std::chrono::milliseconds(5000));
    }
}

std::string ChildProcess::Stdout() const { return ReadWholeFile(m_dir + "/stdout"); }
std::string ChildProcess::Stderr() const { return ReadWholeFile(m_dir + "/stderr"); }

std::optional<ExitStatus> RunTool(const std::vector<std::string>& argv, const Environment& env,
                                  std::chrono::milliseconds timeout, std::string* output)
{
    ChildProcess tool(argv, env);
    if (!tool.Started())
        return std::nullopt;
    std::optional<ExitStatus> status = tool.Wait(timeout);
    // Filled after a timeout too, with what was written so far; the tool itself is stopped when it
    // goes out of scope.
    if (output)
        *output = tool.Stdout() + tool.Stderr();
    return status;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteWholeFile(const std::string& path, const std::string& text, mode_t mode)
{
    {
        // The inner block closes the file, and so flushes it, before the mode is changed.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            return false;
    }
    // The stream creates a file with default permissions less the umask and keeps those of an
    // existing one, so the mode is set explicitly.
    return ::chmod(path.c_str(), mode) == 0;
}

TempDir::TempDir() : m_path(MakeTempDir()) {}

TempDir::~TempDir()
{
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

bool ToolSucceeds(const std::vector<std::string>& argv, const Environment& env,
                  std::chrono::milliseconds timeout, std::string* output)
{
    const std::optional<ExitStatus> status = RunTool(argv, env, timeout, output);
    return status && status->exited && status->code == 0;
}
