#include "RealProgram.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

// `nobody` may not be able to reach the build tree at all (a checkout inside
// a private folder of the superuser's), so demoted runs start a copy of the
// program kept in a folder of its own that anyone may enter.
class ProgramCopy {
public:
    ProgramCopy()
    {
        char folder[] = "/tmp/tekrum-robust-program-XXXXXX";
        if (!::mkdtemp(folder))
            return;
        m_folder = folder;
        ::chmod(folder, 0755);
        const std::filesystem::path copy = m_folder / std::filesystem::path(TEKRUM_PROGRAM).filename();
        std::error_code error;
        std::filesystem::copy_file(TEKRUM_PROGRAM, copy, error);
        if (!error)
            m_path = copy.string();
    }
    ~ProgramCopy()
    {
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    // Empty when no copy could be made: the run then fails to start, loudly.
    const std::string& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};

const std::string& ProgramFor(bool demoted)
{
    static const std::string asBuilt = TEKRUM_PROGRAM;
    if (!demoted)
        return asBuilt;
    static const ProgramCopy copy;
    return copy.Path();
}

}

Ending RunProgram(const Launch& launch, const std::function<void()>& meanwhile)
{
    Ending ending;
    char outputPath[] = "/tmp/tekrum-robust-output-XXXXXX";
    const int output = ::mkstemp(outputPath);
    if (output < 0)
        return ending;
    ::unlink(outputPath);

    // Everything the child needs is made before fork: after it, only
    // async-signal-safe calls.
    const passwd* const nobody = ::getpwnam("nobody");
    const bool demote = launch.unprivileged && ::geteuid() == 0;
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    std::vector<std::string> words{ProgramFor(demote)};
    words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> entries;
    for (const auto& [name, value] : launch.environment)
        entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // Dies with the test program, whatever ends it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(output, 1);
        ::dup2(output, 2);
        ::close(output);
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, 0);
        if (!launch.folder.empty() && ::chdir(launch.folder.c_str()) != 0)
            ::_exit(126);
        if (demote && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (child < 0) {
        ::close(output);
        return ending;
    }
    const auto deadline = std::chrono::steady_clock::now() + launch.deadline;
    if (meanwhile)
        meanwhile();
    int status = 0;
    ending.inTime = true;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ending.inTime = false;
            break;
        }
        ::poll(nullptr, 0, 10);  // until the child has ended
    }
    ending.exited = WIFEXITED(status);
    ending.code = ending.exited ? WEXITSTATUS(status) : -1;
    ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;

    ::lseek(output, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t got; (got = ::read(output, buffer, sizeof buffer)) > 0;)
        ending.output.append(buffer, static_cast<std::size_t>(got));
    ::close(output);
    return ending;
}

std::map<std::string, std::string> BareEnvironment(const std::string& runtimeFolder)
{
    return {
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"LANG", "C.UTF-8"},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"XDG_RUNTIME_DIR", runtimeFolder},
    };
}
