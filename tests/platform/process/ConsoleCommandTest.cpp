#include <gtest/gtest.h>

#include "platform/ConsoleCommand.h"

namespace {

int First(int, char**, int) { return 11; }
int Second(int, char**, int) { return 12; }
int Other(int, char**, int) { return 13; }

}  // namespace

// A switch asks for its command as the word alone or with "=value"; a word
// that only begins like it, or is spelt another way, asks for none.
TEST(ConsoleCommand, TheSwitchAloneOrWithAValueAsksForItsCommand)
{
    AfxRegisterConsoleCommand("--first", &First);
    AfxRegisterConsoleCommand("--other", &Other);
    struct Row {
        const char* argument;
        ConsoleCommand expected;
    };
    const Row rows[] = {
        {"--first", &First},
        {"--first=3", &First},
        {"--first=", &First},
        {"--other", &Other},
        {"--firstly", nullptr},
        {"--firs", nullptr},
        {"-first", nullptr},
        {"/first", nullptr},
        {"--FIRST", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.argument ? row.argument : "(null)");
        EXPECT_EQ(AfxFindConsoleCommand(row.argument), row.expected);
    }
}

TEST(ConsoleCommand, ASwitchRegisteredAgainRunsTheNewCommand)
{
    AfxRegisterConsoleCommand("--again", &First);
    AfxRegisterConsoleCommand("--again", &Second);
    EXPECT_EQ(AfxFindConsoleCommand("--again"), &Second);
    // An empty switch would ask for a command with every "=..." word.
    AfxRegisterConsoleCommand("", &Other);
    EXPECT_EQ(AfxFindConsoleCommand("=x"), nullptr);
}
