#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "platform/ConsoleCommand.h"
#include "platform/FrameworkIds.h"
#include "platform/ProgramName.h"
#include "platform/ResourceLookup.h"
#include "platform/startup/ConsoleAnswers.h"
#include "res/ProgramNames.h"
#include "res/ResourceTables.h"

namespace {

// The argument index the command was run for; -1 while it has not run.
int g_ranAt = -1;

int Probe(int, char**, int at)
{
    g_ranAt = at;
    return 7;
}

// What the process writes on standard output meanwhile, kept off the test's
// own output.
class StdoutCapture {
public:
    StdoutCapture() : m_file(::memfd_create("stdout", MFD_CLOEXEC)), m_saved(::dup(STDOUT_FILENO))
    {
        ::dup2(m_file, STDOUT_FILENO);
    }
    ~StdoutCapture()
    {
        Restore();
        ::close(m_file);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string Text()
    {
        Restore();
        std::string text;
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(m_file, buffer, sizeof buffer, at);
            if (got <= 0)
                return text;
            text.append(buffer, static_cast<std::size_t>(got));
            at += got;
        }
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    int m_file;
    int m_saved;
};

struct Answer {
    int code;
    std::string out;
};

Answer Ask(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    StdoutCapture capture;
    const int code = AnswerOnConsole(static_cast<int>(words.size()), argv.data());
    return {code, capture.Text()};
}

std::string Usage(const std::string& command)
{
    std::string text;
    EXPECT_TRUE(LoadResourceString(AFX_IDS_USAGE, text));
    for (std::size_t at; (at = text.find("%1")) != std::string::npos;)
        text.replace(at, 2, command);
    return text;
}

class ConsoleAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetResourceTables(ProgramResourceTables());
        AfxSetProgramName(TheProgramName());
        AfxRegisterConsoleCommand("--probe", &Probe);
        g_ranAt = -1;
    }
    void TearDown() override { AfxSetResourceTables(ProgramResourceTables()); }
};

}  // namespace

// Of the words that ask for an answer, the first counts, whichever kind it
// is; the command gets the index of the word that asked for it.
TEST_F(ConsoleAnswers, TheFirstWordThatAsksIsAnswered)
{
    struct Row {
        std::vector<std::string> words;
        int code;
        int ranAt;
        bool usage;
    };
    const Row rows[] = {
        {{"racer", "file", "--probe=2", "--help"}, 7, 2, false},
        {{"racer", "--probe", "--version"}, 7, 1, false},
        {{"racer", "--help", "--probe"}, 0, -1, true},
        {{"racer", "--prober", "-help", "file"}, -1, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words[1]);
        g_ranAt = -1;
        const Answer answer = Ask(row.words);
        EXPECT_EQ(answer.code, row.code);
        EXPECT_EQ(g_ranAt, row.ranAt);
        EXPECT_EQ(answer.out, row.usage ? Usage("racer") : "");
    }
}

// The answers are the program's texts with the name it was started by, or
// its own command where it was started with none.
TEST_F(ConsoleAnswers, HelpAndVersionAreTheProgramsTextsUnderItsName)
{
    const std::string own = TheProgramName().command;
    for (const std::string& argv0 : {std::string("/opt/bin/racer"), std::string()}) {
        const std::string name = argv0.empty() ? own : "racer";
        SCOPED_TRACE(name);
        const Answer help = Ask({argv0, "--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.out, Usage(name));
        EXPECT_EQ(help.out.find("%1"), std::string::npos);
        EXPECT_EQ(help.out.rfind("Usage: " + name + " [file]\n", 0), 0u) << help.out;

        std::string notice;
        ASSERT_TRUE(LoadResourceString(AFX_IDS_VERSION_NOTICE, notice));
        const auto& v = ProgramVersion().productVersion;
        const std::string version = std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
                                    std::to_string(v[2]) + "." + std::to_string(v[3]);
        const Answer answer = Ask({argv0, "--version"});
        EXPECT_EQ(answer.code, 0);
        EXPECT_EQ(answer.out, name + " " + version + "\n" + notice);
    }
}

// A program that gives no usage has no --help: the word is its command
// line's, as any other; --version still names it and its version.
TEST_F(ConsoleAnswers, WithoutAUsageTextHelpIsNotAnswered)
{
    ResourceTables tables = ProgramResourceTables();
    tables.programStrings = {};
    AfxSetResourceTables(tables);
    const Answer help = Ask({"racer", "--help"});
    EXPECT_EQ(help.code, -1);
    EXPECT_EQ(help.out, "");
    const Answer version = Ask({"racer", "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("racer ", 0), 0u) << version.out;
    EXPECT_TRUE(version.out.ends_with('\n'));
}
