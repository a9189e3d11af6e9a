#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DesktopSession.h"
#include "ExpectedView.h"
#include "SizeWatch.h"
#include "WholeTrack.h"

#include <X11/Xlib.h>

using namespace ExpectedView;

// The window under a window manager: without one, under openbox with its
// default theme and with a theme whose title bar is tall, and under frame
// extents given by hand. The window keeps
// its outer size of 800 x 230 wherever the decorations leave the view the
// whole track, and grows by just what is missing where they do not.

namespace {

// An openbox configuration of the test's own: the stock theme, its title in
// a font of the given size.
std::string OpenboxConfig(int titlePoints)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
           "  <theme>\n    <name>Clearlooks</name>\n";
    for (const char* place : {"ActiveWindow", "InactiveWindow"})
        xml << "    <font place=\"" << place << "\"><name>sans</name><size>" << titlePoints
            << "</size><weight>bold</weight></font>\n";
    xml << "  </theme>\n</openbox_config>\n";
    return xml.str();
}

bool WriteConfig(const std::string& path, int titlePoints)
{
    std::ofstream out(path, std::ios::trunc);
    out << OpenboxConfig(titlePoints);
    return static_cast<bool>(out);
}

constexpr int DefaultTitlePoints = 8;
constexpr int TallTitlePoints = 22;

// What the screen shows of the window: its own part, the decoration's
// extents around it, and where the view's client area lies inside it.
struct Shown {
    QRect inner;
    QMargins extents;
    QPoint viewInset;

    QSize Outer() const { return inner.marginsAdded(extents).size(); }
    // The least own part that shows the track whole: the menu bar and the
    // view's edges around the track (the edge is as wide on every side).
    QSize LeastInner() const
    {
        const int edge = viewInset.x();
        return QSize(viewInset.x() + TrackWidth + edge, viewInset.y() + TrackHeight + edge);
    }
    // The design's outer size where that is enough, or just as much more as
    // the track needs.
    QSize ExpectedInner() const
    {
        return (DesignOuterSize.shrunkBy(extents)).expandedTo(LeastInner());
    }
};

std::ostream& operator<<(std::ostream& out, const QSize& s)
{
    return out << s.width() << " x " << s.height();
}

}  // namespace

// How the test's messages show a size.
static void PrintTo(const QSize& s, std::ostream* out) { *out << s; }

namespace {

std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << "window " << s.inner.size() << ", outer " << s.Outer() << ", view client from ("
               << s.viewInset.x() << ", " << s.viewInset.y() << ") to the window's edges";
}

std::optional<Shown> Look(const DesktopSession& desktop)
{
    const auto inner = desktop.Screen().MappedWindowRect(desktop.MainWindow());
    if (!inner)
        return std::nullopt;
    const auto view = desktop.FindTrack(*inner);
    if (!view)
        return std::nullopt;
    Shown s;
    s.inner = *inner;
    s.extents = desktop.Screen().FrameExtents(desktop.MainWindow()).value_or(QMargins());
    s.viewInset = *view - inner->topLeft();
    return s;
}

// Waits for the idle scene and checks it whole.
void CheckView(DesktopSession& desktop, const std::string& where)
{
    const QImage expected = IdleScene();
    const auto shown = desktop.WaitForView(
        [&](const QImage& view) { return DifferingPixels(view, expected, view.rect()) == 0; });
    ExpectWholeTrack(shown.value_or(desktop.View()), where);
}

// Waits until the window has the size the decorations call for.
std::optional<Shown> Settled(DesktopSession& desktop)
{
    std::optional<Shown> seen;
    desktop.WaitUntil([&] {
        seen = Look(desktop);
        return seen && seen->inner.size() == seen->ExpectedInner();
    });
    return seen;
}

class WholeTrack : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_desktop.Problem(), "");
        ASSERT_TRUE(m_watch.Watching());
    }

    // Starts the program and checks what it shows once its size has settled;
    // returns that.
    Shown StartAndCheck(const std::string& where)
    {
        EXPECT_TRUE(m_desktop.Start(m_desktop.Entry().folder)) << m_desktop.ProgramOutput();
        const auto settled = Settled(m_desktop);
        EXPECT_TRUE(settled && m_desktop.LocateView()) << where << ": never settled";
        const Shown s = Look(m_desktop).value_or(Shown{});
        EXPECT_EQ(s.inner.size(), s.ExpectedInner()) << where << ": " << s;
        CheckView(m_desktop, where);
        std::cout << where << ": " << s << "\n";
        return s;
    }

    // The user sees the window change its size at most once after it first
    // shows.
    void ExpectAtMostOneCorrection(const std::string& where)
    {
        const std::vector<QSize> sizes = m_watch.SizesSinceMapped(m_desktop.MainWindow());
        ASSERT_FALSE(sizes.empty()) << where << ": the window's mapping went unseen";
        std::ostringstream seen;
        for (const QSize& s : sizes)
            seen << " " << s;
        EXPECT_LE(sizes.size(), 2u) << where << ": sizes since first shown:" << seen.str();
    }

    std::string ConfigPath() const { return m_desktop.PrivateFolder() + "/openbox-rc.xml"; }

    DesktopSession m_desktop;
    SizeWatch m_watch{m_desktop.DisplayName()};
};

}  // namespace

// Without a window manager nothing decorates the window: 800 x 230 with the
// menu bar inside, as ever, and no change of size once shown.
TEST_F(WholeTrack, WithoutWindowManagerTheWindowIs800By230)
{
    const Shown s = StartAndCheck("no window manager");
    EXPECT_EQ(s.extents, QMargins());
    EXPECT_EQ(s.inner.size(), DesignOuterSize);
    EXPECT_EQ(m_watch.SizesSinceMapped(m_desktop.MainWindow()), std::vector<QSize>{DesignOuterSize});
}

// openbox's stock theme leaves room enough: the outer size stays 800 x 230.
TEST_F(WholeTrack, DefaultThemeKeepsTheOuterSize)
{
    SkipWithoutTool("openbox");
    ASSERT_TRUE(m_desktop.StartWindowManager());
    const Shown s = StartAndCheck("openbox, default theme");
    EXPECT_NE(s.extents, QMargins()) << "openbox decorated nothing";
    EXPECT_EQ(s.Outer(), DesignOuterSize) << s;
    ExpectAtMostOneCorrection("openbox, default theme");
}

// A title bar in a 22-point font: the window grows by what the title takes
// beyond what the track can spare, no more, and only once.
TEST_F(WholeTrack, TallTitleBarGrowsTheWindowJustEnough)
{
    ASSERT_TRUE(WriteConfig(ConfigPath(), TallTitlePoints));
    SkipWithoutTool("openbox");
    ASSERT_TRUE(m_desktop.StartWindowManager(ConfigPath()));
    const Shown s = StartAndCheck("openbox, tall title bar");
    EXPECT_GT(s.Outer().height(), DesignOuterSize.height()) << "the title bar is not tall: " << s;
    EXPECT_EQ(s.Outer().width(), DesignOuterSize.width()) << s;
    EXPECT_EQ(s.inner.height(), s.LeastInner().height()) << s;
    ExpectAtMostOneCorrection("openbox, tall title bar");
}

// The user changes the theme while the program runs: the window grows for the
// tall title bar and goes back to 800 x 230 for the stock one.
TEST_F(WholeTrack, ThemeChangedWhileRunningRefitsTheWindow)
{
    ASSERT_TRUE(WriteConfig(ConfigPath(), DefaultTitlePoints));
    SkipWithoutTool("openbox");
    ASSERT_TRUE(m_desktop.StartWindowManager(ConfigPath()));
    const Shown before = StartAndCheck("openbox, 8-point title");
    EXPECT_EQ(before.Outer(), DesignOuterSize) << before;

    for (const int points : {TallTitlePoints, DefaultTitlePoints}) {
        const std::string where = "after changing to a " + std::to_string(points) + "-point title";
        const QMargins old = Look(m_desktop).value_or(Shown{}).extents;
        ASSERT_TRUE(WriteConfig(ConfigPath(), points));
        ASSERT_TRUE(m_desktop.ReconfigureWindowManager());
        ASSERT_TRUE(m_desktop.WaitUntil([&] {
            const auto s = Look(m_desktop);
            return s && s->extents != old;
        })) << where << ": the window manager kept its frame";
        const auto settled = Settled(m_desktop);
        ASSERT_TRUE(settled) << where << ": " << Look(m_desktop).value_or(Shown{});
        ASSERT_TRUE(m_desktop.LocateView()) << where;
        CheckView(m_desktop, where);
        const Shown s = Look(m_desktop).value_or(Shown{});
        std::cout << where << ": " << s << "\n";
        if (points == DefaultTitlePoints)
            EXPECT_EQ(s.Outer(), DesignOuterSize) << where << ": " << s;
        else
            EXPECT_GT(s.Outer().height(), DesignOuterSize.height()) << where << ": " << s;
    }
}

// Frame extents given by hand, as a window manager announces and sets them,
// with the move into the frame that goes with them or (set only after the
// window shows) without one: the window fits them and tells the window manager
// that this is its only size. Where the decorations leave the view the whole
// track, the outer size stays 800 x 230; 4-pixel side borders would cut the
// track, so the window is as wide as the track and the view's edges need; a
// 42-pixel title bar makes it taller outside.
TEST(HandSetExtents, TheWindowFitsThemAndKeepsThatAsItsOnlySize)
{
    enum class Outside { AsDesigned, Wider, Taller };
    struct Row {
        const char* extents;  // left, right, top, bottom
        bool moved;
        QSize inner;          // a height of 0: as much as the track needs
        Outside outside;
    };
    const Row rows[] = {
        {"1,1,20,1", true, QSize(798, 209), Outside::AsDesigned},
        {"4,4,24,4", true, QSize(794, 0), Outside::Wider},
        {"1,1,42,1", false, QSize(798, 0), Outside::Taller},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.extents);
        DesktopSession desktop;
        ASSERT_EQ(desktop.Problem(), "");
        ASSERT_TRUE(desktop.Start(desktop.Entry().folder)) << desktop.ProgramOutput();
        const std::string window = std::to_string(desktop.MainWindow());
        ASSERT_TRUE(desktop.WaitUntil([&] {
            const auto shown = desktop.Screen().MappedWindowRect(desktop.MainWindow());
            return shown && shown->size() == DesignOuterSize;
        })) << "not 800 x 230 before the frame";

        // The toolkit notices the change of the root window's list at once.
        ASSERT_TRUE(desktop.Tool({"xprop", "-root", "-f", "_NET_SUPPORTED", "32a", "-set",
                                  "_NET_SUPPORTED", "_NET_FRAME_EXTENTS"}));
        ASSERT_TRUE(desktop.Tool({"xprop", "-id", window, "-f", "_NET_FRAME_EXTENTS", "32c",
                                  "-set", "_NET_FRAME_EXTENTS", row.extents}));
        if (row.moved) {
            ASSERT_TRUE(desktop.Tool({"xdotool", "windowmove", window, "10", "30"}));
        }
        const auto settled = Settled(desktop);
        ASSERT_TRUE(settled) << Look(desktop).value_or(Shown{});
        const QSize expected(row.inner.width(),
                             row.inner.height() ? row.inner.height() : settled->LeastInner().height());
        EXPECT_EQ(settled->inner.size(), expected) << *settled;
        switch (row.outside) {
        case Outside::AsDesigned:
            EXPECT_EQ(settled->Outer(), DesignOuterSize) << *settled;
            break;
        case Outside::Wider:
            EXPECT_GT(settled->Outer().width(), DesignOuterSize.width()) << *settled;
            EXPECT_GE(settled->Outer().height(), DesignOuterSize.height()) << *settled;
            break;
        case Outside::Taller:
            EXPECT_GT(settled->Outer().height(), DesignOuterSize.height()) << *settled;
            break;
        }
        std::string hints;
        EXPECT_TRUE(desktop.Tool({"xprop", "-id", window, "WM_NORMAL_HINTS"}, &hints));
        const std::string only = " size: " + std::to_string(expected.width()) + " by " +
                                 std::to_string(expected.height());
        EXPECT_NE(hints.find("minimum" + only), std::string::npos) << hints;
        EXPECT_NE(hints.find("maximum" + only), std::string::npos) << hints;
        EXPECT_TRUE(desktop.Program().Running()) << desktop.ProgramOutput();
    }
}

namespace {

// A window manager's frame as the test makes it: a window of its own on the
// root, the program's window put into it, and, as a window manager does, the
// window's requests for another size taken and carried out on frame and
// window together, so that the frame is always as large as the window and the
// decoration.
class HandMadeFrame {
public:
    HandMadeFrame(Display* display, Window client, QMargins decoration)
        : m_display(display), m_client(client), m_decoration(decoration)
    {
        XWindowAttributes a{};
        XGetWindowAttributes(m_display, m_client, &a);
        m_frame = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0,
                                      static_cast<unsigned>(a.width + decoration.left() + decoration.right()),
                                      static_cast<unsigned>(a.height + decoration.top() + decoration.bottom()),
                                      0, 0, 0x808080);
        XSelectInput(m_display, m_frame, SubstructureRedirectMask);
        XReparentWindow(m_display, m_client, m_frame, decoration.left(), decoration.top());
        XMapWindow(m_display, m_frame);
        XSync(m_display, False);
    }
    ~HandMadeFrame()
    {
        XDestroyWindow(m_display, m_frame);
        XSync(m_display, False);
    }

    // Carries out the window's requests so far: its size, in the frame's
    // place (a window manager keeps the window where its frame is).
    void Follow()
    {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != ConfigureRequest || event.xconfigurerequest.window != m_client)
                continue;
            const XConfigureRequestEvent& request = event.xconfigurerequest;
            XWindowAttributes a{};
            XGetWindowAttributes(m_display, m_client, &a);
            const int width = (request.value_mask & CWWidth) ? request.width : a.width;
            const int height = (request.value_mask & CWHeight) ? request.height : a.height;
            XResizeWindow(m_display, m_frame,
                          static_cast<unsigned>(width + m_decoration.left() + m_decoration.right()),
                          static_cast<unsigned>(height + m_decoration.top() + m_decoration.bottom()));
            XResizeWindow(m_display, m_client, static_cast<unsigned>(width), static_cast<unsigned>(height));
        }
        XSync(m_display, False);
    }

private:
    Display* m_display;
    Window m_client;
    QMargins m_decoration;
    Window m_frame = 0;
};

}  // namespace

// Guards sizing by the frame the window manager made rather than by what its
// frame extents property says: KWin on an Xwayland scaled by 2 names half its
// title bar (37 of its 74 pixels), and the window ended that much taller. Here
// the frame has 2-pixel sides and bottom and a 40-pixel title, and the
// property says half of each.
TEST(HandMadeFrame, TheWindowFitsTheFrameItIsInWhateverTheExtentsSay)
{
    DesktopSession desktop;
    ASSERT_EQ(desktop.Problem(), "");
    ASSERT_TRUE(desktop.Start(desktop.Entry().folder)) << desktop.ProgramOutput();
    const auto first = Look(desktop);
    ASSERT_TRUE(first) << desktop.ProgramOutput();
    ASSERT_EQ(first->inner.size(), DesignOuterSize);

    const QMargins drawn(2, 40, 2, 2);
    HandMadeFrame frame(desktop.Screen().Handle(), desktop.MainWindow(), drawn);
    const std::string window = std::to_string(desktop.MainWindow());
    ASSERT_TRUE(desktop.Tool({"xprop", "-root", "-f", "_NET_SUPPORTED", "32a", "-set", "_NET_SUPPORTED",
                              "_NET_FRAME_EXTENTS"}));
    ASSERT_TRUE(desktop.Tool({"xprop", "-id", window, "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                              "_NET_FRAME_EXTENTS", "1,1,20,1"}));

    Shown expected = *first;
    expected.extents = drawn;
    const QSize wanted = expected.ExpectedInner();
    std::optional<Shown> seen;
    const bool settled = desktop.WaitUntil([&] {
        frame.Follow();
        seen = Look(desktop);
        return seen && seen->inner.size() == wanted;
    });
    EXPECT_TRUE(settled) << "wanted " << wanted.width() << " x " << wanted.height() << ", "
                         << (seen ? *seen : Shown{});
    EXPECT_TRUE(desktop.Program().Running()) << desktop.ProgramOutput();
}
