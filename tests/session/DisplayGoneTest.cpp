#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "BoardReading.h"
#include "DesktopSession.h"
#include "ExpectedView.h"

using namespace ExpectedView;

// Guards the run's recent files against a display that goes away mid-race
// (the X server dies, the session ends under the program): the toolkit ends
// the program then, before its exit runs, and the profile must be written on
// that way out too. The status is the toolkit's; only a crash is wrong.
TEST(DisplayGone, MidRaceTheRunsRecentFileIsKept)
{
    DesktopSession desktop;
    ASSERT_EQ(desktop.Problem(), "");
    const std::string document = desktop.PrivateFolder() + "/letter";
    std::ofstream(document) << "";
    ASSERT_TRUE(desktop.Start(desktop.PrivateFolder(), {document})) << desktop.ProgramOutput();
    const QImage bare = Track();
    ASSERT_TRUE(desktop.ClickView(StartCarMiddle(3)));
    ASSERT_TRUE(desktop.WaitForView(
        [&](const QImage& v) { return DifferingPixels(v, bare, PromptArea()) == 0; }))
        << "no race after the click";

    desktop.KillServer();
    const auto status = desktop.Program().Wait(Patience);
    ASSERT_TRUE(status.has_value()) << "still running without its display";
    EXPECT_TRUE(status->exited) << "ended by signal " << status->signal << "\n"
                                << desktop.ProgramOutput();
    const std::string profile = desktop.ProfileText();
    EXPECT_NE(profile.find("File1=" + document + "\n"), std::string::npos)
        << "the profile holds:\n" << profile << "\n" << desktop.ProgramOutput();
}
