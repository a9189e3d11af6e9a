#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BoardReading.h"
#include "CoverWindow.h"
#include "DesktopSession.h"
#include "ExpectedView.h"

using namespace ExpectedView;

namespace {

constexpr QRgb CoverColour = 0xFFFF00FF;  // no picture of the program uses it

bool Shows(const QImage& shown, QRgb colour)
{
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) | 0xFF000000) != colour)
                return false;
    return true;
}

class RaceOnScreen : public ::testing::Test {
protected:
    // serverOptions go on the X server's command line.
    explicit RaceOnScreen(const std::vector<std::string>& serverOptions = {})
        : m_desktop(serverOptions)
    {
    }

    void SetUp() override
    {
        ASSERT_EQ(m_desktop.Problem(), "");
        ASSERT_TRUE(m_desktop.Start(m_desktop.Entry().folder)) << m_desktop.ProgramOutput();
        ASSERT_TRUE(m_desktop.WaitForView([](const QImage& v) {
            return DifferingPixels(v, IdleScene(), v.rect()) == 0;
        })) << "no idle scene before the click";
    }

    // Clicks racer's car and waits for the board; its picture, and the places
    // read from it into m_placeOf.
    std::optional<QImage> RaceToBoard(int racer)
    {
        if (!m_desktop.ClickView(StartCarMiddle(racer)))
            return std::nullopt;
        auto board = m_desktop.WaitForView(FortuneShown);
        if (board) {
            if (const auto places = ReadPlaces(*board, racer))
                m_placeOf = *places;
        }
        return board;
    }

    // Lays a window over rect of the screen, waits until the screen shows it,
    // and takes it away again.
    bool CoverAndUncover(const QRect& rect)
    {
        CoverWindow cover(m_desktop.Screen(), rect, CoverColour);
        const bool shown =
            m_desktop.WaitUntil([&] { return Shows(m_desktop.Screen().Grab(rect), CoverColour); });
        cover.Remove();
        return shown;
    }

    DesktopSession m_desktop;
    std::array<int, 6> m_placeOf{};
};

// A rectangle as a failure names it.
std::string Text(const QRect& r)
{
    if (r.isEmpty())
        return "nowhere";
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at (" +
           std::to_string(r.x()) + ", " + std::to_string(r.y()) + ")";
}

class RaceFromLane : public RaceOnScreen, public ::testing::WithParamInterface<int> {};

// A server that shares no memory with its clients, as one on another machine.
class RaceWithoutSharedMemory : public RaceOnScreen {
protected:
    RaceWithoutSharedMemory() : RaceOnScreen({"-extension", "MIT-SHM"}) {}
};

}  // namespace

// Guards the whole road of a race on the real X path: the click through the
// server starting it with the lane clicked, the cars leaving the track, and
// the board listing each racer once in finishing order, the chosen name red
// and the fortune of its place in its column.
TEST_P(RaceFromLane, ClickOnACarRacesToTheBoardOfThatRacer)
{
    const int racer = GetParam();
    const auto board = RaceToBoard(racer);
    ASSERT_TRUE(board.has_value()) << "no fortune on the screen; the program said:\n"
                                   << m_desktop.ProgramOutput();

    ASSERT_TRUE(ReadPlaces(*board, racer).has_value())
        << "the board's rows do not list the six names, racer " << racer << " alone in red";
    std::array<int, 6> places = m_placeOf;
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));

    const QImage expected = ResultBoard(m_placeOf, racer);
    const int place = m_placeOf.at(static_cast<std::size_t>(racer - 1));
    EXPECT_EQ(DifferingPixels(*board, expected, HeadingArea()), 0) << "the heading";
    EXPECT_EQ(DifferingPixels(*board, expected, FortuneArea(place)), 0)
        << "the fortune for place " << place;
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(DifferingPixels(*board, Track(), CarSquare(k, 0)), 0) << "racer " << k << " stayed";
    EXPECT_EQ(DifferingPixels(*board, expected, board->rect()), 0) << "the board on the empty track";
    EXPECT_TRUE(m_desktop.Program().Running()) << m_desktop.ProgramOutput();
    EXPECT_EQ(m_desktop.ProgramOutput().find("XCB error"), std::string::npos)
        << "the server refused a request:\n" << m_desktop.ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(TopMiddleBottom, RaceFromLane, ::testing::Values(1, 3, 6));

// Guards the board of a race that no car was chosen for (a first click on the
// boundary row 38, between the first two cars): the six names in black, and
// in the fortune's place, in its colour, the line that says no car was chosen
// and how to choose one, clear of the finish band (x 750 on), where the
// checks would hide its glyphs.
TEST_F(RaceOnScreen, ClickBetweenTwoCarsEndsOnABoardThatSaysNoCarWasChosen)
{
    ASSERT_TRUE(m_desktop.ClickView(QPoint(5, 38)));
    const auto board = m_desktop.WaitForView(FortuneShown);
    ASSERT_TRUE(board.has_value()) << "nothing in the fortune's place; the program said:\n"
                                   << m_desktop.ProgramOutput();
    EXPECT_TRUE(ReadPlaces(*board, 0).has_value()) << "the rows are not the six names in black";
    const QRect line(0, 142, TrackWidth, 16);
    ASSERT_LT(TextArea(200, 142, NoChoiceLine()).right(), 750) << "the line runs into the finish band";
    EXPECT_EQ(DifferingPixels(*board, TrackWithText(NoChoiceLine(), 200, 142, DarkRed), line), 0)
        << "the line in the fortune's place";
    EXPECT_TRUE(m_desktop.Program().Running()) << m_desktop.ProgramOutput();
}

// Guards a race on a server that cannot share memory with the program: neither
// the program's present nor the toolkit's may need it, and the board must come
// out as on any server.
TEST_F(RaceWithoutSharedMemory, ClickOnACarRacesToTheSameBoard)
{
    const int racer = 4;
    const auto board = RaceToBoard(racer);
    ASSERT_TRUE(board.has_value()) << "no fortune on the screen; the program said:\n"
                                   << m_desktop.ProgramOutput();
    ASSERT_TRUE(ReadPlaces(*board, racer).has_value());
    EXPECT_EQ(DifferingPixels(*board, ResultBoard(m_placeOf, racer), board->rect()), 0);
    EXPECT_TRUE(m_desktop.Program().Running()) << m_desktop.ProgramOutput();
    EXPECT_EQ(m_desktop.ProgramOutput().find("XCB error"), std::string::npos)
        << "the server refused a request:\n" << m_desktop.ProgramOutput();
}

// Guards the repaint of uncovered parts after a race: the uncovered part, and
// only that part, shows the idle scene again (cars at the start, prompt and
// names), although the race state still holds the result.
TEST_F(RaceOnScreen, UncoveringAfterTheRaceRepaintsOnlyTheUncoveredPartWithTheIdleScene)
{
    const int racer = 2;
    const auto board = RaceToBoard(racer);
    ASSERT_TRUE(board.has_value()) << m_desktop.ProgramOutput();
    ASSERT_TRUE(ReadPlaces(*board, racer).has_value());
    const QImage boardPicture = ResultBoard(m_placeOf, racer);
    const QImage idle = IdleScene();

    // A strip along the left edge: the cars and the start of their names.
    const QRect strip(0, 0, 120, TrackHeight);
    ASSERT_TRUE(CoverAndUncover(m_desktop.ViewToScreen(strip))) << "the cover never showed";
    const auto partly = m_desktop.WaitForView(
        [&](const QImage& v) { return DifferingPixels(v, idle, strip) == 0; });
    ASSERT_TRUE(partly.has_value()) << "the uncovered strip never showed the idle scene";
    const QRect rest(strip.right() + 1, 0, TrackWidth - strip.width(), TrackHeight);
    EXPECT_EQ(DifferingPixels(*partly, boardPicture, rest), 0)
        << "the board outside the strip, in " << Text(DifferingBounds(*partly, boardPicture, rest))
        << "; the board as the race ended differed in "
        << Text(DifferingBounds(*board, boardPicture, rest));

    // The whole window.
    const auto window = m_desktop.Screen().MappedWindowRect(m_desktop.MainWindow());
    ASSERT_TRUE(window.has_value());
    ASSERT_TRUE(CoverAndUncover(*window)) << "the cover never showed";
    EXPECT_TRUE(m_desktop.WaitForView(
        [&](const QImage& v) { return DifferingPixels(v, idle, v.rect()) == 0; }))
        << "the uncovered view never showed the whole idle scene";
    EXPECT_TRUE(m_desktop.Program().Running()) << m_desktop.ProgramOutput();
}

// Guards the strip between the track's right edge and the view's, where the
// frame is thinner than the one the program was laid out for: the cars that
// cross the finish were drawn past the track and left their right ends there
// as slivers after the race.
TEST_F(RaceOnScreen, TheStripBesideTheTrackLooksAfterARaceAsBefore)
{
    const auto window = m_desktop.Screen().MappedWindowRect(m_desktop.MainWindow());
    ASSERT_TRUE(window.has_value());
    const QPoint view = m_desktop.ViewOrigin();
    // The view's sunken edge is as wide on the right as on the left.
    const int edge = view.x() - window->x();
    const QRect strip(view.x() + TrackWidth, view.y(), window->right() - edge + 1 - (view.x() + TrackWidth),
                      TrackHeight);
    ASSERT_GT(strip.width(), 0) << "no strip beside the track: the view is as wide as the track";
    const QImage before = m_desktop.Screen().Grab(strip);

    const auto board = RaceToBoard(5);
    ASSERT_TRUE(board.has_value()) << m_desktop.ProgramOutput();
    const QImage after = m_desktop.Screen().Grab(strip);
    EXPECT_EQ(DifferingPixels(after, before, after.rect()), 0)
        << "the strip changed in " << Text(DifferingBounds(after, before, after.rect()))
        << " of its " << strip.width() << " x " << strip.height() << " pixels";
}
