#include <gtest/gtest.h>

#include <string>

#include "DesktopSession.h"

// Guards the fixed outer size under a window manager that frames the window
// with a 4-pixel border and a 20-pixel title: the window shrinks so that,
// frame included, it is still 800 x 230, and tells the window manager that
// this is its only size.
TEST(OuterSize, ADecorationIsTakenFromTheFixedOuterSize)
{
    DesktopSession desktop;
    ASSERT_EQ(desktop.Problem(), "");
    ASSERT_TRUE(desktop.Start(desktop.Entry().folder)) << desktop.ProgramOutput();
    const std::string window = std::to_string(desktop.MainWindow());
    const auto size = [&] {
        const auto rect = desktop.Screen().MappedWindowRect(desktop.MainWindow());
        return rect ? rect->size() : QSize();
    };
    ASSERT_TRUE(desktop.WaitUntil([&] { return size() == QSize(800, 230); }))
        << size().width() << "x" << size().height();

    // What a window manager does when it takes the window over: it announces
    // the frame extents it supports (the toolkit notices the change of the
    // root window's list at once), sets the window's extents (left, right,
    // top, bottom) and moves it into its frame.
    ASSERT_TRUE(desktop.Tool({"xprop", "-root", "-f", "_NET_SUPPORTED", "32a", "-set",
                              "_NET_SUPPORTED", "_NET_FRAME_EXTENTS"}));
    ASSERT_TRUE(desktop.Tool({"xprop", "-id", window, "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                              "_NET_FRAME_EXTENTS", "4,4,24,4"}));
    ASSERT_TRUE(desktop.Tool({"xdotool", "windowmove", window, "10", "30"}));
    EXPECT_TRUE(desktop.WaitUntil([&] { return size() == QSize(792, 202); }))
        << size().width() << "x" << size().height();
    std::string hints;
    EXPECT_TRUE(desktop.Tool({"xprop", "-id", window, "WM_NORMAL_HINTS"}, &hints));
    EXPECT_NE(hints.find("minimum size: 792 by 202"), std::string::npos) << hints;
    EXPECT_NE(hints.find("maximum size: 792 by 202"), std::string::npos) << hints;
    EXPECT_TRUE(desktop.Program().Running()) << desktop.ProgramOutput();
}
