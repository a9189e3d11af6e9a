#include <gtest/gtest.h>

#include <iostream>

#include "ExpectedView.h"
#include "WaylandSession.h"
#include "WholeTrack.h"

using namespace ExpectedView;

// The installed program on Wayland, under headless weston, which draws no
// title bars: with the program's own title bar the window grows by what the
// bar takes beyond what the track can spare; with the toolkit's decoration
// turned off by the user (as under a compositor that decorates the window
// itself, out of the program's sight) it has no bar and is 800 x 230 with the
// menu bar inside. Either way the view shows the whole track.

namespace {

// What the compositor shows once the idle scene is whole: the window with
// its decoration (everything on the black desktop) and where the view lies.
struct Shown {
    QRect outer;
    QPoint view;
};

std::optional<Shown> ShowWholeTrack(WaylandSession& weston, const std::string& where)
{
    const QImage expected = IdleScene();
    const auto seen = weston.WaitForView(
        [&](const QImage& view) { return DifferingPixels(view, expected, view.rect()) == 0; });
    if (!seen) {
        ADD_FAILURE() << where << ": the view never showed\n" << weston.ProgramOutput();
        return std::nullopt;
    }
    ExpectWholeTrack(seen->View(), where);
    const Shown s{NonBackground(seen->screen, 0xFF000000), seen->viewOrigin};
    std::cout << where << ": outer " << s.outer.width() << " x " << s.outer.height()
              << ", view client from (" << s.view.x() - s.outer.x() << ", "
              << s.view.y() - s.outer.y() << ")\n";
    return s;
}

}  // namespace

// The program draws the title bar inside the window: the window grows by what
// it takes beyond the track's spare rows, and stays 800 wide.
TEST(WaylandTrack, OwnTitleBarLeavesTheWholeTrack)
{
    SkipWithoutTool("weston");
    WaylandSession weston;
    ASSERT_EQ(weston.Problem(), "");
    ASSERT_TRUE(weston.Start()) << weston.ProgramOutput();
    const auto s = ShowWholeTrack(weston, "weston, the program's own title bar");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->outer.width(), DesignOuterSize.width());
    EXPECT_GT(s->outer.height(), DesignOuterSize.height());
}

// No decoration the program can see: nothing to make room for.
TEST(WaylandTrack, WithoutToolkitDecorationTheWindowIs800By230)
{
    SkipWithoutTool("weston");
    WaylandSession weston;
    ASSERT_EQ(weston.Problem(), "");
    ASSERT_TRUE(weston.Start({{"QT_WAYLAND_DISABLE_WINDOWDECORATION", "1"}}))
        << weston.ProgramOutput();
    const auto s = ShowWholeTrack(weston, "weston, no toolkit decoration");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->outer.size(), DesignOuterSize);
}
