/*
 * Runs the program as a child process up to a deadline and reports how it ended. RunProgram picks
 * the executable through ProgramFor, starts it, calls the callback, waits out what is left of the
 * time, stops a child that is still running and collects its output. For demoted runs ProgramFor
 * hands out one copy in a temporary folder, shared by the whole test process.
 */
#include "RealProgram.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/ChildProcess.h"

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
        // Kept before the copy is tried, so the destructor removes the folder even when copying
        // fails. mkdtemp makes it with mode 0700, which would shut `nobody` out, hence the chmod.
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

}

const std::string& ProgramFor(bool demoted)
{
    static const std::string asBuilt = TEKRUM_PROGRAM;
    if (!demoted)
        return asBuilt;
    // Made at the first demoted call and removed when the test process exits normally.
    static const ProgramCopy copy;
    return copy.Path();
}

Ending RunProgram(const Launch& launch, const std::function<void()>& meanwhile)
{
    Ending ending;
    const bool demote = launch.unprivileged && ::geteuid() == 0;
    std::vector<std::string> words{ProgramFor(demote)};
    words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
    ChildOptions options;
    options.workingDir = launch.folder;
    options.mergeOutput = true;
    if (demote) {
        const passwd* const nobody = ::getpwnam("nobody");
        options.account = nobody ? Account{nobody->pw_uid, nobody->pw_gid} : Account{};
    }
    ChildProcess program(words, launch.environment, options);
    if (!program.Started())
        return ending;
    // Taken before the callback, whose time counts too: with 30 s, a callback of 12 s leaves 18 s
    // to wait. One of 35 s leaves -5 s, which is raised to 0.
    const auto deadline = std::chrono::steady_clock::now() + launch.deadline;
    if (meanwhile)
        meanwhile();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const std::optional<ExitStatus> status = program.Wait(std::max(left, std::chrono::milliseconds(0)));
    ending.inTime = status.has_value();
    if (status) {
        ending.exited = status->exited;
        ending.code = status->code;
        ending.signal = status->signal;
    } else {
        program.Stop();
    }
    ending.output = program.Output();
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
