#include <gtest/gtest.h>

#include <QPainter>

#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "ExpectedView.h"
#include "FakePortalBus.h"
#include "PictureSearch.h"
#include "WaylandSession.h"
#include "platform/drawing/DefaultFont.h"

using namespace ExpectedView;

// The installed program under weston and under GNOME's mutter, which draw no
// title bars for their clients: the program's window carries a title bar of
// its own, read here from the compositor's screen and worked with the pointer
// through the compositor's own input.

namespace {

using namespace std::chrono_literals;

int Lightness(QRgb pixel) { return QColor(pixel).lightness(); }

// The window on the desktop: everything around the view's sunken edge that
// differs from the desktop as it showed before the program started (the
// compositor's pointer, where it draws one on the screen, lies elsewhere).
// mutter dithers its background, a step of a colour's value here or there
// from one frame to the next.
QRect WindowAround(const QImage& screen, const QImage& desktop, QPoint view)
{
    const auto onDesktop = [&](int x, int y) {
        const QRgb a = screen.pixel(x, y), b = desktop.pixel(x, y);
        return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
               std::abs(qBlue(a) - qBlue(b)) <= 4;
    };
    const QPoint inside = view - QPoint(1, 1);
    int left = inside.x(), right = inside.x(), top = inside.y(), bottom = inside.y();
    while (left > 0 && !onDesktop(left - 1, inside.y()))
        --left;
    while (right + 1 < screen.width() && !onDesktop(right + 1, inside.y()))
        ++right;
    while (top > 0 && !onDesktop(inside.x(), top - 1))
        --top;
    while (bottom + 1 < screen.height() && !onDesktop(inside.x(), bottom + 1))
        ++bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// What the screen shows of the title bar.
struct Bar {
    QRect window;    // the whole window, bar included
    QRect bar;       // the bar, its bottom edge included
    QRgb colour = 0;
    std::vector<std::pair<int, int>> buttons;  // first and last column of each, on the screen
    std::optional<QPoint> title;               // where the caption's ink begins
    QImage titleInk;
};

// The caption's glyphs in the program's own font, as ink on nothing
// (transparent elsewhere), cut down to the ink: found on the screen wherever
// the caption shows, in that font or a bolder cut of it.
QImage CaptionInk(QRgb ink)
{
    const QString caption = QStringLiteral("TekRumPalvo");
    QImage picture(DefaultFontMetrics().horizontalAdvance(caption) + 8, 40, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setFont(DefaultFont());
        p.setPen(QColor(ink));
        p.drawText(QPoint(4, 28), caption);
    }
    QRect inked;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255)
                inked |= QRect(x, y, 1, 1);
    return picture.copy(inked);
}

Bar ReadBar(const QImage& screen, const QImage& desktop, QPoint view)
{
    Bar b;
    b.window = WindowAround(screen, desktop, view);
    const int x = b.window.left() + 2;
    b.colour = screen.pixel(x, b.window.top() + 2);
    // The bar ends with an edge one row high, above the menu bar.
    int y = b.window.top();
    while (y < view.y() && screen.pixel(x, y) == b.colour)
        ++y;
    b.bar = QRect(b.window.left(), b.window.top(), b.window.width(), y - b.window.top() + 1);
    // The buttons and the caption across the bar's middle row; the caption's
    // darkest or lightest pixel is its ink.
    const int middle = b.bar.top() + b.bar.height() / 2;
    QRgb ink = b.colour;
    for (int col = b.window.left(); col <= b.window.right(); ++col) {
        const QRgb p = screen.pixel(col, middle);
        if (std::abs(Lightness(p) - Lightness(b.colour)) > std::abs(Lightness(ink) - Lightness(b.colour)))
            ink = p;
    }
    b.titleInk = CaptionInk(ink);
    b.title = FindPicture(screen.copy(b.bar), b.titleInk);
    const int titleEnd = b.title ? b.bar.left() + b.title->x() + b.titleInk.width() : b.bar.left();
    int start = -1;
    for (int col = b.window.left(); col <= b.window.right() + 1; ++col) {
        const bool inBar = col <= b.window.right();
        // The caption's bold cut reaches a column past its glyphs.
        const bool onButton = inBar && screen.pixel(col, middle) != b.colour &&
                              (col > titleEnd + 1 || !b.title);
        if (onButton && start < 0)
            start = col;
        if (!onButton && start >= 0) {
            b.buttons.emplace_back(start, col - 1);
            start = -1;
        }
    }
    return b;
}

std::ostream& operator<<(std::ostream& out, const Bar& b)
{
    out << "window " << b.window.width() << " x " << b.window.height() << " at (" << b.window.x()
        << ", " << b.window.y() << "), bar " << b.bar.height() << " rows of colour #" << std::hex
        << (b.colour & 0xFFFFFF) << std::dec << ", caption "
        << (b.title ? "at (" + std::to_string(b.title->x()) + ", " + std::to_string(b.title->y()) + ")"
                    : std::string("not found"))
        << ", buttons:";
    for (const auto& [first, last] : b.buttons)
        out << " " << first - b.window.left() << "-" << last - b.window.left();
    return out;
}

// Polls the screen until the idle scene shows whole and the bar passes check;
// the last bar seen (check may have failed on it), nothing when the view never
// showed whole.
std::optional<Bar> WaitForBar(WaylandSession& weston, const QImage& desktop,
                              const std::function<bool(const Bar&)>& check,
                              std::chrono::milliseconds patience = Patience)
{
    const QImage idle = IdleScene();
    const QImage trackTop = Track().copy(0, 0, TrackWidth, 10);
    std::optional<Bar> last;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline && weston.Program().Running()) {
        if (const auto shot = weston.Screenshot())
            if (const auto view = FindPicture(*shot, trackTop)) {
                const QImage shown = shot->copy(QRect(*view, QSize(TrackWidth, TrackHeight)));
                if (DifferingPixels(shown, idle, shown.rect()) == 0) {
                    last = ReadBar(*shot, desktop, *view);
                    if (check(*last))
                        return last;
                }
            }
        std::this_thread::sleep_for(50ms);
    }
    return last;
}

// The compositor draws its pointer on the screen: out of the window's way,
// in the screen's far corner.
constexpr const char* AsideX = "1010";
constexpr const char* AsideY = "470";

// The desktop as it shows with the pointer aside, before the program starts;
// nothing when it did not show or the program did not start.
std::optional<QImage> StartWithPointerAside(WaylandSession& weston,
                                            const std::map<std::string, std::string>& env = {})
{
    if (!weston.Pointer({"mousemove", AsideX, AsideY}))
        return std::nullopt;
    const auto desktop = weston.Desktop();
    if (!desktop || !weston.Start(env))
        return std::nullopt;
    return desktop;
}

// How often the program has asked the compositor to move its window, as its
// protocol log (WAYLAND_DEBUG) tells.
int MoveRequests(WaylandSession& weston)
{
    const std::string log = weston.Program().Stderr();
    int count = 0;
    for (auto at = log.find(".move(wl_seat"); at != std::string::npos; at = log.find(".move(wl_seat", at + 1))
        ++count;
    return count;
}

// What a failure says of the bar last seen.
std::string Said(const std::optional<Bar>& bar)
{
    std::ostringstream out;
    if (bar)
        out << "last seen: " << *bar << "\n";
    else
        out << "the idle scene never showed whole\n";
    return out.str();
}

// The bar as the program shows it once started, light and with a close
// button only where nothing says otherwise.
bool ShownWhole(const Bar& b) { return b.title.has_value() && !b.buttons.empty(); }

}  // namespace

class OwnTitleBar : public ::testing::TestWithParam<WaylandSession::Compositor> {
protected:
    void SetUp() override
    {
        if (GetParam() == WaylandSession::Compositor::Mutter)
            SkipWithoutTool("mutter");
        else
            SkipWithoutTool("weston");
    }

    // Starts the program on the session with the pointer aside and waits
    // until its bar shows whole: the last bar seen (nothing when the desktop
    // or the idle scene never showed). The desktop as it showed before the
    // start is kept for later reads.
    std::optional<Bar> StartAndReadBar(WaylandSession& session, const std::map<std::string, std::string>& env = {})
    {
        const auto desktop = StartWithPointerAside(session, env);
        if (!desktop)
            return std::nullopt;
        m_desktop = *desktop;
        return WaitForBar(session, m_desktop, ShownWhole);
    }

    QImage m_desktop;
};

// Guards the title bar where the compositor draws none: the caption in the
// middle, one button (close) at the right end and nothing to maximise with,
// light where the desktop says nothing of its look, and the bar counted in the
// window's height, with the whole track under it.
TEST_P(OwnTitleBar, ShowsTheCaptionCentredAndOnlyACloseButton)
{
    WaylandSession session(WaylandSession::Input::ThroughX, GetParam());
    ASSERT_EQ(session.Problem(), "");
    const auto bar = StartAndReadBar(session);
    ASSERT_TRUE(bar && ShownWhole(*bar)) << Said(bar) << session.ProgramOutput();
    std::cout << *bar << "\n";

    EXPECT_GT(Lightness(bar->colour), 200) << *bar;
    ASSERT_TRUE(bar->title.has_value()) << *bar;
    const int titleMiddle = 2 * (bar->bar.left() + bar->title->x()) + bar->titleInk.width();
    EXPECT_LE(std::abs(titleMiddle - (2 * bar->window.left() + bar->window.width())), 2) << *bar;
    ASSERT_EQ(bar->buttons.size(), 1u) << "one button, to close: " << *bar;
    const auto [first, last] = bar->buttons.front();
    EXPECT_GT(first - bar->window.left(), bar->window.width() - 40) << "not at the right end: " << *bar;
    EXPECT_LT(bar->window.right() - last, 12) << *bar;
    EXPECT_GT(last - first, 12) << "too small to press: " << *bar;

    EXPECT_EQ(bar->window.width(), DesignOuterSize.width()) << *bar;
    EXPECT_GE(bar->window.height(), DesignOuterSize.height()) << *bar;
}

// Guards moving and not maximising: a double click on the bar changes
// nothing, and a drag on it moves the window by just as far as the pointer
// went, through the compositor (the program cannot place its window itself).
TEST_P(OwnTitleBar, DoubleClickDoesNothingAndADragMovesTheWindow)
{
    WaylandSession session(WaylandSession::Input::ThroughX, GetParam());
    ASSERT_EQ(session.Problem(), "");
    const auto before = StartAndReadBar(session, {{"WAYLAND_DEBUG", "client"}});
    ASSERT_TRUE(before && ShownWhole(*before)) << Said(before) << session.ProgramOutput();

    // A press on the bar asks the compositor to move the window; the double
    // click has arrived once the program has asked, and has moved nothing.
    const QPoint grip(before->window.left() + 60, before->bar.center().y());
    const std::string x = std::to_string(grip.x()), y = std::to_string(grip.y());
    ASSERT_TRUE(session.Pointer({"mousemove", x, y, "sleep", "0.3", "click", "--repeat", "2", "--delay", "80", "1",
                                "mousemove", AsideX, AsideY}));
    ASSERT_TRUE(WaitPatiently([&] { return MoveRequests(session) > 0; })) << session.ProgramOutput();
    const auto clicked = WaitForBar(session, m_desktop, ShownWhole);
    ASSERT_TRUE(clicked && ShownWhole(*clicked)) << Said(clicked) << session.ProgramOutput();
    EXPECT_EQ(clicked->window, before->window) << "before: " << *before << "\nafter: " << *clicked;

    // The drag: pressed on the bar (weston gives the window the pointer again
    // only when it moves after a press that began a move, as the double
    // click's may have), then moved once the compositor has been asked to
    // move the window, with the button held.
    const int asked = MoveRequests(session);
    ASSERT_TRUE(session.Pointer({"mousemove", std::to_string(grip.x() + 3), y, "sleep", "0.3", "mousemove", x, y,
                                "sleep", "0.3", "mousedown", "1"}));
    ASSERT_TRUE(WaitPatiently([&] { return MoveRequests(session) > asked; })) << session.ProgramOutput();
    // Far enough to tell, and leaving the whole window on the output, where
    // mutter keeps it.
    const QPoint by(60, 90);
    std::vector<std::string> drag;
    for (int step = 1; step <= 4; ++step)
        for (const std::string& word : {std::string("mousemove"), std::to_string(grip.x() + by.x() * step / 4),
                                        std::to_string(grip.y() + by.y() * step / 4), std::string("sleep"),
                                        std::string("0.1")})
            drag.push_back(word);
    drag.insert(drag.end(), {"mouseup", "1", "mousemove", AsideX, AsideY});
    ASSERT_TRUE(session.Pointer(drag, WaylandSession::Entry::AsItIs));

    const QRect expected = clicked->window.translated(by);
    const auto after = WaitForBar(session, m_desktop, [&](const Bar& b) { return b.window == expected; });
    ASSERT_TRUE(after) << session.ProgramOutput();
    EXPECT_EQ(after->window, expected) << "before: " << *before << "\nafter: " << *after;
}

// Guards closing from the bar: the close button ends the program as the
// desktop's own close button would, with its profile written and exit code 0.
TEST_P(OwnTitleBar, TheCloseButtonEndsTheProgramWithItsProfile)
{
    WaylandSession session(WaylandSession::Input::ThroughX, GetParam());
    ASSERT_EQ(session.Problem(), "");
    const auto bar = StartAndReadBar(session);
    ASSERT_TRUE(bar && ShownWhole(*bar)) << Said(bar) << session.ProgramOutput();
    ASSERT_FALSE(std::filesystem::exists(session.ProfilePath()));

    // The pointer comes to rest on the button before it is pressed, as a
    // hand's does, so that the window knows it is there.
    const auto [first, last] = bar->buttons.back();
    ASSERT_TRUE(session.Pointer({"mousemove", std::to_string((first + last) / 2),
                                std::to_string(bar->bar.center().y()), "sleep", "0.3", "click", "1"}));
    const auto status = session.Program().Wait(Patience);
    ASSERT_TRUE(status.has_value()) << "still running after the close button\n" << session.ProgramOutput();
    EXPECT_TRUE(status->exited && status->code == 0) << session.ProgramOutput();
    EXPECT_TRUE(std::filesystem::exists(session.ProfilePath())) << session.ProgramOutput();
}

// Guards the desktop's look as its settings portal tells it (on a session bus
// of the test's own): dark where it prefers dark, light where it prefers
// light, and a minimise button beside the close button where its title bars
// show one.
TEST_P(OwnTitleBar, TakesItsLookFromTheDesktopsSettingsPortal)
{
    struct Row {
        int colourScheme;
        const char* buttonLayout;
        bool dark;
        std::size_t buttons;
    };
    for (const Row& row : {Row{1, "appmenu:minimize,close", true, 2}, Row{2, "appmenu:close", false, 1}}) {
        SCOPED_TRACE(std::string("colour scheme ") + std::to_string(row.colourScheme) + ", " + row.buttonLayout);
        WaylandSession session(WaylandSession::Input::ThroughX, GetParam());
        ASSERT_EQ(session.Problem(), "");
        FakePortalBus portal(session.ProgramEnvironment(), session.HomeFolder(), row.colourScheme,
                             row.buttonLayout);
        ASSERT_EQ(portal.Problem(), "");
        session.SetEnvironment("DBUS_SESSION_BUS_ADDRESS", portal.Address());
        ASSERT_TRUE(StartAndReadBar(session)) << session.ProgramOutput();
        const auto looks = [&](const Bar& b) {
            return ShownWhole(b) && (Lightness(b.colour) < 80) == row.dark && b.buttons.size() == row.buttons;
        };
        const auto bar = WaitForBar(session, m_desktop, looks);
        ASSERT_TRUE(bar) << session.ProgramOutput();
        EXPECT_TRUE(looks(*bar)) << *bar << "\n" << session.ProgramOutput();
        std::cout << *bar << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Compositors, OwnTitleBar,
                         ::testing::Values(WaylandSession::Compositor::Weston, WaylandSession::Compositor::Mutter),
                         [](const auto& info) {
                             return info.param == WaylandSession::Compositor::Mutter ? "Mutter" : "Weston";
                         });
