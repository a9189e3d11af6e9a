/*
 * Sends SIGTERM to the desktop's program and reads the profile only after the process has ended,
 * so the check sees what it left behind.
 */
#include "SigtermEnding.h"

#include <gtest/gtest.h>

#include <signal.h>

#include "DesktopSession.h"

void ExpectSigtermEndsItWithTheFileRemembered(DesktopSession& desktop, const std::string& document,
                                              std::chrono::milliseconds patience)
{
    ASSERT_EQ(::kill(desktop.Program().Pid(), SIGTERM), 0);
    const auto status = desktop.Program().Wait(patience);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal;
    EXPECT_EQ(status->code, 0) << desktop.ProgramOutput();
    const std::string profile = desktop.ProfileText();
    // The closing \n makes the whole path count: File1=/a/letter2 does not pass for /a/letter.
    EXPECT_NE(profile.find("File1=" + document + "\n"), std::string::npos)
        << "the profile holds:\n" << profile;
}
