#include <gtest/gtest.h>

#include "platform/startup/StartupFailure.h"

namespace {

// What the toolkit prints, word for word, when its last plugin gives up.
const std::string NoPluginStarted =
    "This application failed to start because no Qt platform plugin could be initialized. "
    "Reinstalling the application may fix this problem.\n\n"
    "Available platform plugins are: eglfs, linuxfb, minimal, offscreen, vkkhrdisplay, vnc, "
    "wayland-egl, wayland, xcb.";
const std::string NoWaylandPlugin =
    "This application failed to start because no Qt platform plugin could be initialized. "
    "Reinstalling the application may fix this problem.\n\n"
    "Available platform plugins are: eglfs, linuxfb, minimal, offscreen, vkkhrdisplay, vnc, xcb.";

struct Case {
    const char* name;
    StartupFailure failure;
    std::vector<std::string> says;     // in the line
    std::vector<std::string> saysNot;  // never in the line
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DescribeStartupFailureTest : public ::testing::TestWithParam<Case> {};

}  // namespace

// Guards against every failed start reading "cannot connect to a display",
// which hid a missing Wayland plugin and the toolkit's real reasons.
TEST_P(DescribeStartupFailureTest, SaysWhichDisplayFailedAndTheToolkitsReasonOnOneLine)
{
    const std::string line = DescribeStartupFailure(GetParam().failure);
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    for (const std::string& part : GetParam().says)
        EXPECT_NE(line.find(part), std::string::npos) << "no '" << part << "' in: " << line;
    for (const std::string& part : GetParam().saysNot)
        EXPECT_EQ(line.find(part), std::string::npos) << "'" << part << "' in: " << line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeStartupFailureTest,
    ::testing::Values(
        Case{"UnreachableX",
             {{{"DISPLAY", ":9"}},
              {"qt.qpa.xcb: could not connect to display :9",
               "qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.",
               NoPluginStarted}},
             {"cannot connect to a display (DISPLAY=:9)", "the toolkit says: qt.qpa.xcb: could not connect to display :9"},
             {"Wayland", "Reinstalling", "even though"}},
        Case{"UnreachableWayland",
             {{{"WAYLAND_DISPLAY", "wayland-9"}},
              {"Failed to create wl_display (No such file or directory)", NoPluginStarted}},
             {"cannot connect to the Wayland display (WAYLAND_DISPLAY=wayland-9)", "wl_display"},
             {"plugin is not installed", "Reinstalling"}},
        // Without a runtime folder the Wayland library says why, and the
        // toolkit tries X after Wayland: the reason is Wayland's alone.
        Case{"UnreachableWaylandThenX",
             {{{"WAYLAND_DISPLAY", "wayland-nope"}},
              {"error: XDG_RUNTIME_DIR is invalid or not set in the environment.",
               "Failed to create wl_display (No such file or directory)",
               "qt.qpa.xcb: could not connect to display ", NoPluginStarted}},
             {"cannot connect to the Wayland display (WAYLAND_DISPLAY=wayland-nope); the toolkit says: "
              "error: XDG_RUNTIME_DIR is invalid or not set in the environment.; "
              "Failed to create wl_display (No such file or directory)"},
             {"xcb", "could not connect to display", "Reinstalling"}},
        Case{"WaylandSessionWithoutItsPlugin",
             {{{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}},
              {"qt.qpa.xcb: could not connect to display :0", NoWaylandPlugin}},
             {"Wayland plugin is not installed", "qt6-wayland", "could not connect to display :0"},
             {"Reinstalling"}},
        Case{"WaylandAskedForWithoutItsPlugin",
             {{{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}},
              {"qt.qpa.plugin: Could not find the Qt platform plugin \"wayland\" in \"\"", NoWaylandPlugin}},
             {"Wayland plugin is not installed", "QT_QPA_PLATFORM=wayland", "Could not find the Qt platform plugin"},
             {"Reinstalling"}},
        // Xwayland beside the compositor: the toolkit takes X11 and so does the line.
        Case{"XChosenBesideWayland",
             {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":1"}},
              {"qt.qpa.xcb: could not connect to display :1", NoWaylandPlugin}},
             {"cannot connect to a display", "DISPLAY=:1"},
             {"Wayland plugin"}},
        // Nothing said before the fatal message: its first sentence is the reason.
        Case{"OnlyTheFatalMessage",
             {{{"QT_QPA_PLATFORM", "nosuch"}}, {NoPluginStarted}},
             {"the toolkit says: This application failed to start because no Qt platform plugin could be initialized."},
             {"Reinstalling", "Available platform plugins"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
