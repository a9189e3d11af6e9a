#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "Sandbox.h"
#include "tests/support/ChildProcess.h"

namespace {

// A pipe already full to the last byte, whose reader never reads: a write
// to it that waits, waits for ever.
class FullPipe {
public:
    FullPipe()
    {
        if (::pipe2(m_ends, O_CLOEXEC) != 0)
            return;
        const int flags = ::fcntl(m_ends[1], F_GETFL);
        ::fcntl(m_ends[1], F_SETFL, flags | O_NONBLOCK);
        const std::string block(4096, 'x');
        while (::write(m_ends[1], block.data(), block.size()) > 0) {
        }
        for (char byte = 'x'; ::write(m_ends[1], &byte, 1) == 1;) {
        }
        // The program gets the write end as a pipe that blocks, as a parent
        // would hand it over.
        ::fcntl(m_ends[1], F_SETFL, flags);
    }
    ~FullPipe()
    {
        for (int end : m_ends)
            if (end >= 0)
                ::close(end);
    }
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;

    int WriteEnd() const { return m_ends[1]; }

private:
    int m_ends[2] = {-1, -1};
};

// While it lives, this process's standard output and error are the full
// pipe, so that a child started meanwhile inherits them; nothing may be
// written (nor checked) until it goes.
class StreamsInto {
public:
    explicit StreamsInto(int fd)
        : m_savedOut(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3)),
          m_savedErr(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3))
    {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
    }
    ~StreamsInto()
    {
        ::dup2(m_savedOut, STDOUT_FILENO);
        ::dup2(m_savedErr, STDERR_FILENO);
        ::close(m_savedOut);
        ::close(m_savedErr);
    }
    StreamsInto(const StreamsInto&) = delete;
    StreamsInto& operator=(const StreamsInto&) = delete;

private:
    int m_savedOut;
    int m_savedErr;
};

struct PipeCase {
    const char* what;
    std::vector<std::string> arguments;  // "DOC" stands for the box's document
    const char* configHome;
    std::vector<std::pair<std::string, std::string>> environment;
    int code;  // the exit code it ends with
};

}  // namespace

// Guards against a message that waits for room in a pipe nobody reads: with
// standard output and error a full pipe, the exit's line that the profile
// could not be saved, the toolkit's messages (its debug output switched on)
// and the answer to --help are dropped, and the program ends by itself at
// once instead of hanging, where no signal could end it any more.
TEST(FullPipe, NoMessageHoldsUpTheProgramsEnd)
{
    const PipeCase cases[] = {
        {"the profile cannot be saved", {"-p", "DOC"}, "~/plain", {}, 0},
        {"the toolkit's messages", {"-p", "DOC"}, "~/config", {{"QT_LOGGING_RULES", "*.debug=true"}}, 0},
        // Cut short: a failing status, as for a full disk.
        {"--help", {"--help"}, "~/config", {}, 1},
    };
    int hung = 0;
    for (const PipeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Sandbox box;
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "DOC" ? box.Document() : argument);
        Launch launch = box.LaunchWith(arguments, "~/home", c.configHome);
        for (const auto& [name, value] : c.environment)
            launch.environment[name] = value;
        std::vector<std::string> words{TEKRUM_PROGRAM};
        words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
        ChildOptions options;
        options.workingDir = launch.folder;
        options.passThrough = true;

        const FullPipe pipe;
        ASSERT_GE(pipe.WriteEnd(), 0);
        std::optional<ExitStatus> status;
        bool started = false;
        {
            const StreamsInto streams(pipe.WriteEnd());
            ChildProcess program(words, launch.environment, options);
            started = program.Started();
            // A bound for a hang, not a timing: the run takes well under a second.
            if (started)
                status = program.Wait(std::chrono::seconds(20));
            if (!status)
                program.Stop();
        }
        ASSERT_TRUE(started);
        if (!status) {
            ++hung;
            ADD_FAILURE() << "hung on a full pipe";
            continue;
        }
        EXPECT_TRUE(status->exited) << "signal " << status->signal;
        EXPECT_EQ(status->code, c.code);
    }
    std::printf("%zu runs with a full pipe: %d hung\n", std::size(cases), hung);
}
