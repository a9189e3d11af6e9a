#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "AccessibilityBus.h"
#include "BoardReading.h"
#include "DesktopSession.h"
#include "ExpectedView.h"
#include "ReaderOnDesktop.h"
#include "ScreenReader.h"

namespace {

namespace Utf8 = ExpectedView::Utf8;

const std::string KeysLine = "ｷｰﾎﾞｰﾄﾞの1から6でも選べます";
const std::string DescriptionChanged = "object:property-change:accessible-description";
const std::string NameChanged = "object:property-change:accessible-name";
const std::string BusyChanged = "object:state-changed:busy";

std::string IdleText()
{
    std::string text;
    for (int k = 1; k <= 6; ++k)
        text += Utf8::RacerName(k) + "\n";
    return text + KeysLine;
}

std::string Describe(const std::vector<ScreenReader::Heard>& heard)
{
    std::ostringstream out;
    for (const ScreenReader::Heard& h : heard) {
        out << h.type << " detail1=" << h.detail1;
        if (h.carriesText)
            out << " text=[" << h.text << "]";
        out << "\n";
    }
    return out.str();
}

// Whether an event heard so far matches.
bool Heard(const std::vector<ScreenReader::Heard>& heard,
           const std::function<bool(const ScreenReader::Heard&)>& match)
{
    return std::any_of(heard.begin(), heard.end(), match);
}

// Where the first event that matches was heard; the number heard when none
// matches.
std::size_t FirstHeard(const std::vector<ScreenReader::Heard>& heard,
                       const std::function<bool(const ScreenReader::Heard&)>& match)
{
    return static_cast<std::size_t>(std::find_if(heard.begin(), heard.end(), match) -
                                    heard.begin());
}

// The lines of a text as the bus gives them, each but the last with its \n.
std::vector<std::string> LinesWithNewlines(const std::string& whole)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t next; (next = whole.find('\n', at)) != std::string::npos; at = next + 1)
        lines.push_back(whole.substr(at, next + 1 - at));
    lines.push_back(whole.substr(at));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "[" + line + "]\n";
    return text;
}

class ScreenReaderOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_desktop.Problem(), "");
        ASSERT_EQ(m_read.Start(), "");
    }
    void TearDown() override { m_read.Stop(); }

    DesktopSession m_desktop;
    ReaderOnDesktop m_read{m_desktop};
};

}  // namespace

// Guards the whole road for a user who cannot see the screen, as a screen
// reader hears it: from what the events themselves carry, not from asking the
// program again (a toolkit that sends a reference where the new text belongs
// leaves a reader with nothing to speak). The view has the keyboard focus and
// reads as the waiting picture; the key 3 alone starts a race with car 3,
// told as the view turning busy and its name becoming that car's; when the
// board is on the screen, its reading (the finishing order as the board shows
// it, car 3 marked, and the fortune of its place) comes as the new
// description, the view is no longer busy, and the focus has not moved.
TEST_F(ScreenReaderOnTheDesktop, AKeyRacesAndTheBoardWithTheFortuneIsAnnounced)
{
    ScreenReader& reader = m_read.Reader();
    ASSERT_TRUE(reader.FindFocused(m_desktop.Program().Pid(), Patience))
        << "nothing of the program has the focus on the accessibility bus\n"
        << m_desktop.ProgramOutput();
    const ScreenReader::Reading idle = reader.Read();
    EXPECT_EQ(idle.name, Utf8::Prompt());
    EXPECT_EQ(idle.description, IdleText());
    EXPECT_FALSE(idle.busy);
    // The language the texts are in, whatever the locale (C.UTF-8 here).
    EXPECT_EQ(idle.locale.substr(0, 2), "ja") << idle.locale;

    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"3"}));
    const auto& heard = reader.HeardSoFar();
    const auto isBusy = [](const ScreenReader::Heard& h) {
        return h.type == BusyChanged && h.detail1 == 1;
    };
    const auto namesCar3 = [](const ScreenReader::Heard& h) {
        return h.type == NameChanged && h.carriesText && h.text == Utf8::RacerName(3);
    };
    EXPECT_TRUE(reader.ListenUntil(
        [&] { return Heard(heard, isBusy) && Heard(heard, namesCar3); }, Patience))
        << "never heard that a race with car 3 is on:\n" << Describe(heard);

    const auto board = m_desktop.WaitForView(FortuneShown);
    ASSERT_TRUE(board.has_value()) << m_desktop.ProgramOutput();
    const auto places = ReadPlaces(*board, 3);
    ASSERT_TRUE(places.has_value()) << "the board does not show car 3 chosen";
    const std::string expected = Utf8::BoardText(*places, 3);

    const auto boardTold = [&](const ScreenReader::Heard& h) {
        return h.type == DescriptionChanged && h.carriesText && h.text == expected;
    };
    const auto notBusy = [](const ScreenReader::Heard& h) {
        return h.type == BusyChanged && h.detail1 == 0;
    };
    const auto headingTold = [](const ScreenReader::Heard& h) {
        return h.type == NameChanged && h.carriesText && h.text == "ＲＥＳＵＬＴ";
    };
    EXPECT_TRUE(reader.ListenUntil(
        [&] {
            return Heard(heard, boardTold) && Heard(heard, notBusy) &&
                   Heard(heard, headingTold);
        },
        Patience))
        << "the board was never announced as:\n" << expected << "\nheard:\n" << Describe(heard);
    // A reader speaks the description with the name it has then: the board's
    // heading comes before the board, and the race's name before the race's
    // end, or the board would be read under the old name.
    EXPECT_LT(FirstHeard(heard, namesCar3), FirstHeard(heard, headingTold)) << Describe(heard);
    EXPECT_LT(FirstHeard(heard, headingTold), FirstHeard(heard, boardTold)) << Describe(heard);
    EXPECT_LT(FirstHeard(heard, notBusy), FirstHeard(heard, boardTold)) << Describe(heard);
    // Each text once: a reader speaks every change it is told of.
    std::size_t boards = 0;
    for (const ScreenReader::Heard& h : heard)
        boards += boardTold(h) ? 1 : 0;
    EXPECT_EQ(boards, 1u) << Describe(heard);

    const ScreenReader::Reading after = reader.Read();
    EXPECT_EQ(after.description, expected);
    EXPECT_FALSE(after.busy);
    EXPECT_TRUE(after.focused) << "the focus moved";
    EXPECT_TRUE(m_desktop.Program().Running()) << m_desktop.ProgramOutput();
}

// Guards the view as a text for a reader's review and a braille display,
// read through the bus as Orca's review reads it, line by line from each
// line's start: the waiting picture's prompt and names, then, after a race,
// the board's heading, its rows with their places in words and the chosen
// car said to be the user's, and the fortune alone on the last line.
TEST_F(ScreenReaderOnTheDesktop, TheViewsTextReadsLineByLineWithTheFortuneLast)
{
    ScreenReader& reader = m_read.Reader();
    ASSERT_TRUE(reader.FindFocused(m_desktop.Program().Pid(), Patience))
        << "nothing of the program has the focus on the accessibility bus\n"
        << m_desktop.ProgramOutput();
    EXPECT_EQ(reader.ReadLines(), LinesWithNewlines(Utf8::Prompt() + "\n" + IdleText()))
        << Joined(reader.ReadLines());

    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"3"}));
    const auto board = m_desktop.WaitForView(FortuneShown);
    ASSERT_TRUE(board.has_value()) << m_desktop.ProgramOutput();
    const auto places = ReadPlaces(*board, 3);
    ASSERT_TRUE(places.has_value()) << "the board does not show car 3 chosen";
    const std::string expected = "ＲＥＳＵＬＴ\n" + Utf8::BoardText(*places, 3);
    std::vector<std::string> lines;
    EXPECT_TRUE(reader.ListenUntil(
        [&] {
            lines = reader.ReadLines();
            return lines == LinesWithNewlines(expected);
        },
        Patience))
        << "the view's text reads\n" << Joined(lines) << "instead of\n" << expected;
    ASSERT_EQ(lines.size(), 8u);
    const std::size_t place = static_cast<std::size_t>(places->at(2));
    EXPECT_NE(lines.at(place).find("あなたのくるま ◎" + Utf8::RacerName(3)), std::string::npos)
        << lines.at(place);
    EXPECT_EQ(lines.back(), Utf8::Fortune(places->at(2)));
}
