#include <gtest/gtest.h>

#include <string>

#include "WaylandSession.h"

// The installed program under weston's kiosk shell, which gives every window
// the whole screen and gives it again as soon as a window undoes it. The
// program undoes full screen once, as it does wherever a compositor imposes
// it; when it comes straight back the program leaves it, rather than asking
// and being answered without end.

namespace {

// How often the program's protocol log (WAYLAND_DEBUG) shows a request.
int Requests(const std::string& log, const std::string& request)
{
    int count = 0;
    for (auto at = log.find(request); at != std::string::npos; at = log.find(request, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(KioskCompositor, AFullScreenGivenBackAtOnceIsKept)
{
    SkipWithoutTool("weston");
    WaylandSession weston(WaylandSession::Input::None, WaylandSession::Compositor::WestonKiosk);
    ASSERT_EQ(weston.Problem(), "");
    ASSERT_TRUE(weston.Start({{"WAYLAND_DEBUG", "client"}})) << weston.ProgramOutput();

    // The compositor's second full screen, the answer to the program's undoing
    // it, taken by the program.
    const auto stderrOf = [&] { return weston.Program().Stderr(); };
    ASSERT_TRUE(WaitPatiently([&] {
        return Requests(stderrOf(), ".unset_fullscreen()") >= 1 && Requests(stderrOf(), ".ack_configure(2)") >= 1;
    })) << weston.ProgramOutput();

    // Each screenshot waits for the compositor to compose the screen: a
    // program still undoing full screen would have done it over and over by
    // the time a few have been taken.
    for (int shot = 0; shot < 10; ++shot)
        ASSERT_TRUE(weston.Screenshot()) << weston.ProgramOutput();
    const int undone = Requests(stderrOf(), ".unset_fullscreen()");
    EXPECT_LE(undone, 2) << "the program undid full screen " << undone << " times";
    EXPECT_TRUE(weston.Program().Running()) << weston.ProgramOutput();
}
