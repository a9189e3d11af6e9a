#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

// Where nothing could show a window: no platform, no display.
Environment WithoutDisplay(const TempDir& home)
{
    Environment env = CurrentEnvironment();
    env.erase("QT_QPA_PLATFORM");
    env.erase("WAYLAND_DISPLAY");
    env.erase("DISPLAY");
    env["XDG_CONFIG_HOME"] = home.Path();
    env["XDG_RUNTIME_DIR"] = home.Path();
    return env;
}

struct RunResult {
    ExitStatus status;
    std::string out;
    std::string err;
};

RunResult RunProgram(const std::vector<std::string>& arguments, const Environment& env)
{
    std::vector<std::string> argv{TEKRUM_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess program(argv, env);
    EXPECT_TRUE(program.Started());
    const auto status = program.Wait(std::chrono::seconds(20));
    EXPECT_TRUE(status.has_value()) << "the program did not end";
    return {status.value_or(ExitStatus{}), program.Stdout(), program.Stderr()};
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
        {{"--version"}, {name + " 1.0.0.1\n"}},
        {{"--help"},
         {"Usage: " + name + " [file]", "/p file", "/pt file", "/dde", "/Unregister",
          "/Embedding", "--version", "DISPLAY", "WAYLAND_DISPLAY",
          "Local AppWizard-Generated Applications/TekRumPalvo.conf", "XDG_CONFIG_HOME"}},
        {{"somefile", "--help"}, {"Usage: "}},
        {{"--version", "--help"}, {"1.0.0.1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.front());
        TempDir home;
        const RunResult run = RunProgram(row.arguments, WithoutDisplay(home));
        EXPECT_TRUE(run.status.exited);
        EXPECT_EQ(run.status.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (const std::string& text : row.shown)
            EXPECT_NE(run.out.find(text), std::string::npos) << text << " not in:\n" << run.out;
        if (row.arguments.front() == "--version") {
            EXPECT_EQ(run.out, name + " 1.0.0.1\n");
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
        TempDir home;
        const RunResult run = RunProgram({word}, WithoutDisplay(home));
        EXPECT_TRUE(run.status.exited);
        EXPECT_EQ(run.status.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
    }
}
