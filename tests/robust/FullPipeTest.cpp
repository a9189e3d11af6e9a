#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Sandbox.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitingOnOutput.h"

namespace {

// A pipe, or a socket, already full to the last byte, whose reader never
// reads unless the test drains it: a write to it that waits, waits for ever.
class FullPipe {
public:
    enum Kind { Pipe, Socket };
    explicit FullPipe(Kind kind = Pipe)
    {
        const bool made = kind == Pipe
                              ? ::pipe2(m_ends, O_CLOEXEC) == 0
                              : ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_ends) == 0;
        if (!made) {
            m_ends[0] = m_ends[1] = -1;
            return;
        }
        const int flags = ::fcntl(m_ends[1], F_GETFL);
        ::fcntl(m_ends[1], F_SETFL, flags | O_NONBLOCK);
        const std::string block(4096, 'x');
        while (::write(m_ends[1], block.data(), block.size()) > 0) {
        }
        for (char byte = 'x'; ::write(m_ends[1], &byte, 1) == 1;) {
        }
        int filled = 0;
        ::ioctl(m_ends[0], FIONREAD, &filled);
        m_filled = static_cast<std::size_t>(filled);
        // The program gets the write end as one that blocks, as a parent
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
    void CloseWriteEnd()
    {
        ::close(m_ends[1]);
        m_ends[1] = -1;
    }
    // Reads until every writer is gone; the bytes that filled it left out.
    std::string Drain()
    {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_ends[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        return text.size() >= m_filled ? text.substr(m_filled) : std::string();
    }

private:
    int m_ends[2] = {-1, -1};
    std::size_t m_filled = 0;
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
// standard output and error a full pipe or a full socket (as a log
// collector's stream is), the exit's line that the profile could not be
// saved, the toolkit's messages (its debug output switched on) and the
// answer of a box without a display are dropped, and the program ends by
// itself at once instead of hanging, where no signal could end it any more.
TEST(FullPipe, NoMessageHoldsUpTheProgramsEnd)
{
    const PipeCase cases[] = {
        {"the profile cannot be saved", {"-p", "DOC"}, "~/plain", {}, 0},
        {"the toolkit's messages", {"-p", "DOC"}, "~/config", {{"QT_LOGGING_RULES", "*.debug=true"}}, 0},
        {"the box's answer without a display", {"/Unregister"}, "~/config", {{"QT_QPA_PLATFORM", ""}}, 0},
    };
    int hung = 0;
    for (const FullPipe::Kind kind : {FullPipe::Pipe, FullPipe::Socket}) {
        for (const PipeCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kind == FullPipe::Socket ? ", a socket" : ", a pipe"));
            const Sandbox box;
            std::vector<std::string> arguments;
            for (const std::string& argument : c.arguments)
                arguments.push_back(argument == "DOC" ? box.Document() : argument);
            Launch launch = box.LaunchWith(arguments, "~/home", c.configHome);
            for (const auto& [name, value] : c.environment) {
                if (value.empty())
                    launch.environment.erase(name);
                else
                    launch.environment[name] = value;
            }
            std::vector<std::string> words{TEKRUM_PROGRAM};
            words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
            ChildOptions options;
            options.workingDir = launch.folder;
            options.passThrough = true;

            const FullPipe pipe(kind);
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
                ADD_FAILURE() << "hung on a full stream";
                continue;
            }
            EXPECT_TRUE(status->exited) << "signal " << status->signal;
            EXPECT_EQ(status->code, c.code);
        }
    }
    std::printf("%zu runs with a full stream: %d hung\n", 2 * std::size(cases), hung);
}

// The answers to --help and --version and the race's board into a pipe that
// is full when they are written and read later: the program waits for the
// reader (it is seen waiting before the pipe is read), and the whole answer
// arrives, with status 0.
TEST(FullPipe, AnAnswerWaitsForAPipeReadLater)
{
    struct AnswerCase {
        const char* what;
        std::vector<std::string> arguments;
        const char* holds;
        const char* ends;
    };
    const AnswerCase cases[] = {
        {"--help", {"--help"}, "Usage: ", "written when the program ends.\n"},
        {"--version", {"--version"}, " 1.0.0.1\n", "permitted by law.\n"},
        {"the race's board", {"--race", "3"}, "\xe2\x97\x8e", "\n"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Sandbox box;
        Launch launch = box.LaunchWith(c.arguments);
        launch.environment["LANG"] = "C.UTF-8";
        std::vector<std::string> words{TEKRUM_PROGRAM};
        words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
        ChildOptions options;
        options.workingDir = launch.folder;
        options.passThrough = true;

        FullPipe pipe;
        ASSERT_GE(pipe.WriteEnd(), 0);
        std::optional<ExitStatus> status;
        bool waited = false;
        std::string answer;
        std::thread reader;
        {
            const StreamsInto streams(pipe.WriteEnd());
            ChildProcess program(words, launch.environment, options);
            if (program.Started()) {
                waited = WaitUntilWaitingOnOutput(program.Pid(), std::chrono::seconds(60));
                // Standard error goes to the pipe too: a failed answer's
                // line would come with the answer.
                reader = std::thread([&] { answer = pipe.Drain(); });
                status = program.Wait(std::chrono::seconds(60));
                if (!status)
                    program.Stop();
            }
        }
        pipe.CloseWriteEnd();
        if (reader.joinable())
            reader.join();
        EXPECT_TRUE(waited) << "the program did not wait for the reader";
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 0) << answer;
        EXPECT_NE(answer.find(c.holds), std::string::npos) << answer;
        EXPECT_TRUE(answer.ends_with(c.ends)) << answer;
        EXPECT_GT(answer.size(), 100u) << answer;
    }
}
