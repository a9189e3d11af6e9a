#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>

#include "AccessibilityBus.h"
#include "BoardReading.h"
#include "DesktopSession.h"
#include "ExpectedView.h"
#include "ScreenReader.h"

namespace {

namespace Utf8 = ExpectedView::Utf8;

const std::string KeysLine = "ｷｰﾎﾞｰﾄﾞの1から6でも選べます";
const std::string DescriptionChanged = "object:property-change:accessible-description";

std::string IdleText()
{
    std::string text;
    for (int k = 1; k <= 6; ++k)
        text += Utf8::RacerName(k) + "\n";
    return text + KeysLine;
}

// The board as a screen reader should read it: the rows from the top, the
// chosen name marked, then the fortune of the chosen racer's place.
std::string BoardText(const std::array<int, 6>& placeOf, int chosen)
{
    std::array<std::string, 6> rows;
    for (int k = 1; k <= 6; ++k)
        rows.at(static_cast<std::size_t>(placeOf.at(static_cast<std::size_t>(k - 1)) - 1)) =
            (k == chosen ? "◎" : "") + Utf8::RacerName(k);
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text + Utf8::Fortune(placeOf.at(static_cast<std::size_t>(chosen - 1)));
}

std::string Describe(const std::vector<ScreenReader::Heard>& heard)
{
    std::ostringstream out;
    for (const ScreenReader::Heard& h : heard)
        out << h.type << " name=[" << h.reading.name << "] busy=" << h.reading.busy
            << " description=[" << h.reading.description << "]\n";
    return out.str();
}

class ScreenReaderOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_desktop.Problem(), "");
        m_bus = std::make_unique<AccessibilityBus>(m_desktop.ProgramEnvironment(), m_busDir.Path());
        ASSERT_EQ(m_bus->Problem(), "");
        for (const auto& [name, value] : m_bus->ClientEnvironment())
            m_desktop.ProgramEnvironment()[name] = value;
        // Listening before the program starts, as a screen reader of the
        // session would be.
        m_reader = std::make_unique<ScreenReader>(m_bus->Address());
        m_started = true;
        ASSERT_TRUE(m_desktop.Start(m_desktop.Entry().folder)) << m_desktop.ProgramOutput();
    }
    void TearDown() override
    {
        // The program goes before its buses, the reader before its bus.
        m_reader.reset();
        if (m_started)
            m_desktop.Program().Stop();
        m_bus.reset();
    }

    DesktopSession m_desktop;
    TempDir m_busDir;
    std::unique_ptr<AccessibilityBus> m_bus;
    std::unique_ptr<ScreenReader> m_reader;
    bool m_started = false;
};

}  // namespace

// Guards the whole road for a user who cannot see the screen: the view has
// the keyboard focus and reads as the waiting picture; the key 3 alone starts
// a race with car 3, during which the view is busy and named by that car; and
// when the board is on the screen, its reading (the finishing order as the
// board shows it, car 3 marked, and the fortune of its place) is announced as
// a changed description, without the focus moving.
TEST_F(ScreenReaderOnTheDesktop, AKeyRacesAndTheBoardWithTheFortuneIsAnnounced)
{
    ScreenReader& reader = *m_reader;
    ASSERT_TRUE(reader.FindFocused(m_desktop.Program().Pid(), Patience))
        << "nothing of the program has the focus on the accessibility bus\n"
        << m_desktop.ProgramOutput();
    const ScreenReader::Reading idle = reader.Read();
    EXPECT_EQ(idle.name, Utf8::Prompt());
    EXPECT_EQ(idle.description, IdleText());
    EXPECT_FALSE(idle.busy);

    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"3"}));
    EXPECT_TRUE(reader.ListenUntil(
        [&] {
            for (const ScreenReader::Heard& h : reader.HeardSoFar())
                if (h.reading.busy && h.reading.name == Utf8::RacerName(3))
                    return true;
            return false;
        },
        Patience))
        << "never heard that a race with car 3 is on:\n" << Describe(reader.HeardSoFar());

    const ScreenReader::Heard* announced = nullptr;
    EXPECT_TRUE(reader.ListenUntil(
        [&] {
            for (const ScreenReader::Heard& h : reader.HeardSoFar())
                if (h.type == DescriptionChanged && !h.reading.busy && !h.reading.description.empty())
                    announced = &h;
            return announced != nullptr;
        },
        Patience))
        << "the board was never announced:\n" << Describe(reader.HeardSoFar());

    const auto board = m_desktop.WaitForView(FortuneShown);
    ASSERT_TRUE(board.has_value()) << m_desktop.ProgramOutput();
    const auto places = ReadPlaces(*board, 3);
    ASSERT_TRUE(places.has_value()) << "the board does not show car 3 chosen";
    const std::string expected = BoardText(*places, 3);
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->reading.description, expected);
    EXPECT_EQ(announced->reading.name, "ＲＥＳＵＬＴ");

    const ScreenReader::Reading after = reader.Read();
    EXPECT_EQ(after.description, expected);
    EXPECT_TRUE(after.focused) << "the focus moved";
    EXPECT_TRUE(m_desktop.Program().Running()) << m_desktop.ProgramOutput();
}
