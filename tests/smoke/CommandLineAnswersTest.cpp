#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PrivateHome.h"
#include "WithoutDisplay.h"

namespace {

struct RunResult {
    ExitStatus status;
    std::string out;
    std::string err;
};

// The program's version answer, as GNU programs give it.
const std::string VersionAnswer =
    "tekrumpalvo 1.0.0.1\n"
    "Copyright (C) 2026 The TekRumPalvo developers\n"
    "License MIT: <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

RunResult RunCommand(const std::vector<std::string>& argv, const Environment& env)
{
    ChildProcess program(argv, env);
    EXPECT_TRUE(program.Started());
    const auto status = program.Wait(std::chrono::seconds(20));
    EXPECT_TRUE(status.has_value()) << "the program did not end";
    return {status.value_or(ExitStatus{}), program.Stdout(), program.Stderr()};
}

RunResult RunProgram(const std::vector<std::string>& arguments, const Environment& env)
{
    std::vector<std::string> argv{TEKRUM_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunCommand(argv, env);
}

}  // namespace

// --help and --version are answered before the toolkit starts: on standard
// output, status 0, where there is no display, wherever the word stands, and
// without a settings file left behind.
TEST(CommandLineAnswers, HelpAndVersionWorkWithoutADisplay)
{
    struct Row {
        std::vector<std::string> arguments;
        std::vector<std::string> shown;  // each must be in the output
    };
    const std::string name = std::string(TEKRUM_PROGRAM).substr(
        std::string(TEKRUM_PROGRAM).find_last_of('/') + 1);
    const Row rows[] = {
        {{"--version"}, {VersionAnswer}},
        {{"--help"},
         {"Usage: " + name + " [file]", "/p file", "/pt file", "/dde", "/Unregister",
          "/Embedding", "--version", "DISPLAY", "WAYLAND_DISPLAY",
          "Local AppWizard-Generated Applications/TekRumPalvo.conf", "XDG_CONFIG_HOME"}},
        {{"somefile", "--help"}, {"Usage: "}},
        {{"--version", "--help"}, {"1.0.0.1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.front());
        const PrivateHome home;
        const RunResult run = RunProgram(row.arguments, WithoutDisplay(home));
        EXPECT_TRUE(run.status.exited);
        EXPECT_EQ(run.status.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const std::string& text : row.shown)
            EXPECT_NE(run.out.find(text), std::string::npos) << text << " not in:\n" << run.out;
        if (row.arguments.front() == "--version") {
            EXPECT_EQ(run.out, VersionAnswer);
        }
        EXPECT_TRUE(run.out.ends_with('\n'));
    }
}

// Only the two exact words are new: near misses are the program's switches
// as before (unknown ones ignored), so without a display it says so and ends
// with status 1, printing nothing on standard output.
TEST(CommandLineAnswers, NearMissesKeepTheirOldMeaning)
{
    for (const char* word : {"-help", "--HELP", "--versions", "-version", "/help", "--"}) {
        SCOPED_TRACE(word);
        const PrivateHome home;
        const RunResult run = RunProgram({word}, WithoutDisplay(home));
        EXPECT_TRUE(run.status.exited);
        EXPECT_EQ(run.status.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
    }
}

// An answer that cannot be written (standard output on a full device) is no
// success: a message on standard error that says why, and status 1.
TEST(CommandLineAnswers, AnAnswerThatCannotBeWrittenFailsWithAMessage)
{
    for (const char* word : {"--help", "--version"}) {
        SCOPED_TRACE(word);
        const PrivateHome home;
        const RunResult run = RunCommand(
            {"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full", TEKRUM_PROGRAM, word},
            WithoutDisplay(home));
        EXPECT_TRUE(run.status.exited);
        EXPECT_EQ(run.status.code, 1);
        EXPECT_NE(run.err.find("write error: No space left on device"), std::string::npos)
            << run.err;
    }
}
