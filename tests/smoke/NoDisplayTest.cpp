#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ChildProcess.h"
#include "PrivateHome.h"
#include "WithoutDisplay.h"

namespace {

struct NoDisplayCase {
    const char* name;
    const char* display;  // nullptr: not set at all
    const char* wayland;  // WAYLAND_DISPLAY; nullptr: not set at all
    const char* reason;   // the toolkit's own words, which the line must carry ("": not started)
    bool withoutRuntimeFolder = false;  // XDG_RUNTIME_DIR unset
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class StartWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

}  // namespace

// Guards against a start without a display that crashes (abort, core dump),
// prints the toolkit's misleading advice, or leaves the user without a hint.
TEST_P(StartWithoutDisplay, SaysSoInOneLineAndExitsWithStatusOne)
{
    const PrivateHome home;
    Environment env = WithoutDisplay(home);
    if (GetParam().display)
        env["DISPLAY"] = GetParam().display;
    if (GetParam().wayland)
        env["WAYLAND_DISPLAY"] = GetParam().wayland;
    if (GetParam().withoutRuntimeFolder)
        env.erase("XDG_RUNTIME_DIR");

    ChildProcess program({TEKRUM_PROGRAM}, env);
    ASSERT_TRUE(program.Started());
    const auto status = program.Wait(std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
    EXPECT_FALSE(status->coreDumped);
    EXPECT_EQ(status->code, 1);

    const std::string err = program.Stderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n') << err;
    EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
    EXPECT_NE(err.find("display"), std::string::npos) << err;
    if (GetParam().display) {
        EXPECT_NE(err.find(GetParam().display), std::string::npos) << err;
    }
    if (GetParam().wayland) {
        EXPECT_NE(err.find(std::string("Wayland display (WAYLAND_DISPLAY=") + GetParam().wayland), std::string::npos) << err;
        EXPECT_EQ(err.find("xcb"), std::string::npos) << "the X plugin's words in a Wayland failure: " << err;
    }
    if (*GetParam().reason) {
        EXPECT_NE(err.find(std::string("the toolkit says: ") + GetParam().reason), std::string::npos) << err;
    }
    EXPECT_EQ(err.find("Reinstalling"), std::string::npos) << err;
    EXPECT_EQ(program.Stdout(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartWithoutDisplay,
    ::testing::Values(
        NoDisplayCase{"Unreachable", ":nonexistent", nullptr,
                      "qt.qpa.xcb: could not connect to display :nonexistent"},
        NoDisplayCase{"UnreachableWayland", nullptr, "wayland-nonexistent", "Failed to create wl_display"},
        // The Wayland library's own line about the runtime folder joins the
        // toolkit's reason instead of going to the terminal by itself.
        NoDisplayCase{"UnreachableWaylandWithoutRuntimeFolder", nullptr, "wayland-nope",
                      "error: XDG_RUNTIME_DIR is invalid or not set in the environment.; Failed to create wl_display",
                      true},
        NoDisplayCase{"Unset", nullptr, nullptr, ""}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) { return info.param.name; });

// Every line the program says before its window names it as it was started,
// dots and all: a program installed under another file name (a wrapper's
// "racer.real") is not cut to the part before the dot in one line and named
// in full in the next.
TEST(StartWithoutDisplay, EveryLineNamesTheProgramAsItWasStarted)
{
    const PrivateHome home;
    const std::string link = home.Path() + "/racer.real";
    ASSERT_EQ(::symlink(TEKRUM_PROGRAM, link.c_str()), 0);
    struct Row {
        std::vector<std::string> arguments;
        int code;
        bool onStdout;  // the line is on standard output, not standard error
    };
    const Row rows[] = {
        {{}, 1, false},
        {{"--race"}, 2, false},
        {{"--help"}, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.empty() ? "(no arguments)" : row.arguments.front());
        std::vector<std::string> argv{link};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        ChildProcess program(argv, WithoutDisplay(home));
        ASSERT_TRUE(program.Started());
        const auto status = program.Wait(std::chrono::seconds(20));
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, row.code);
        const std::string text = row.onStdout ? program.Stdout() : program.Stderr();
        const std::string name = row.onStdout ? "Usage: racer.real " : "racer.real: ";
        EXPECT_EQ(text.rfind(name, 0), 0u) << text;
    }
}
