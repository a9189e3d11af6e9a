#include <gtest/gtest.h>

#include <string>

#include "platform/ProgramName.h"

// The name a message gives the program is the one it was started by, or,
// where that is missing (an exec with an empty argv[0]), the command the
// program named itself by.
TEST(ProgramName, TheCommandNameIsWhatTheUserTypedOrTheProgramsOwn)
{
    const ProgramName before = AfxGetProgramName();
    AfxSetProgramName({"own-racer", "org.example.OwnRacer"});
    struct Row {
        const char* argv0;
        std::string expected;
    };
    const Row rows[] = {
        {nullptr, "own-racer"},
        {"", "own-racer"},
        {"racer", "racer"},
        {"/usr/games/racer", "racer"},
        {"./bin/racer", "racer"},
        // Nothing after the last slash: the word as typed.
        {"odd/", "odd/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.argv0 ? row.argv0 : "(null)");
        EXPECT_EQ(AfxCommandName(row.argv0), row.expected);
    }
    EXPECT_STREQ(AfxGetProgramName().desktopEntry, "org.example.OwnRacer");
    // A name not given is empty, never missing.
    AfxSetProgramName({nullptr, nullptr});
    EXPECT_STREQ(AfxGetProgramName().command, "");
    EXPECT_EQ(AfxCommandName(""), "");
    AfxSetProgramName(before);
}
