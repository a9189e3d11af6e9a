#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "AccessibilityBus.h"
#include "BoardReading.h"
#include "DesktopSession.h"
#include "ExpectedView.h"
#include "ReaderOnDesktop.h"
#include "ScreenReader.h"

using namespace ExpectedView;

namespace {

// A user whose desktop speaks English: LANG as a desktop sets it, and none of
// the variables that would override it.
void SpeakEnglish(DesktopSession& desktop)
{
    desktop.SetEnvironment("LANG", "en_US.UTF-8");
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        desktop.SetEnvironment(name, "");
}

bool AllAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

class EnglishDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTexts(TextSet::English);
        ASSERT_EQ(m_desktop.Problem(), "");
        SpeakEnglish(m_desktop);
    }
    void TearDown() override { UseTexts(TextSet::Japanese); }

    DesktopSession m_desktop;
};

}  // namespace

// Guards the English window as its user sees it, on the real X path: each
// English text glyph for glyph at the Japanese text's place, in its colour,
// nothing of the Japanese left, and after a click the board with the English
// names in finishing order and the English fortune of the chosen car's place.
TEST_F(EnglishDesktop, TheIdleSceneAndTheBoardShowTheEnglishTexts)
{
    ASSERT_TRUE(m_desktop.Start(m_desktop.Entry().folder)) << m_desktop.ProgramOutput();
    const QImage idle = IdleScene();
    const auto shown = m_desktop.WaitForView(
        [&](const QImage& view) { return DifferingPixels(view, idle, view.rect()) == 0; });
    ASSERT_TRUE(shown.has_value()) << "the view never showed the English idle scene";
    const QImage bare = Track();
    EXPECT_EQ(InkOver(*shown, bare, PromptArea()).colours, std::set<QRgb>{Black});
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(InkOver(*shown, bare, IdleNameArea(k)).colours, std::set<QRgb>{Red}) << k;

    for (const int racer : {4, 6}) {
        SCOPED_TRACE("car " + std::to_string(racer));
        ASSERT_TRUE(m_desktop.ClickView(StartCarMiddle(racer)));
        ASSERT_TRUE(m_desktop.WaitForView([](const QImage& view) { return !FortuneShown(view); }))
            << "the race never started";
        const auto board = m_desktop.WaitForView(FortuneShown);
        ASSERT_TRUE(board.has_value()) << m_desktop.ProgramOutput();
        const auto places = ReadPlaces(*board, racer);
        ASSERT_TRUE(places.has_value()) << "the board's rows are not the English names";
        EXPECT_EQ(DifferingPixels(*board, ResultBoard(*places, racer), board->rect()), 0)
            << "heading, rows or fortune differ from the English board";
    }
    EXPECT_TRUE(m_desktop.Program().Running()) << m_desktop.ProgramOutput();
}

namespace {

class EnglishScreenReader : public EnglishDesktop {
protected:
    void SetUp() override
    {
        EnglishDesktop::SetUp();
        // A German desktop whose user reads English after German, which the
        // program has no texts in: the texts are English, and so is the
        // language they are said to be in, whatever the locale says.
        m_desktop.SetEnvironment("LANG", "de_DE.UTF-8");
        m_desktop.SetEnvironment("LANGUAGE", "de:en");
        ASSERT_EQ(m_read.Start(), "");
    }
    void TearDown() override
    {
        m_read.Stop();
        EnglishDesktop::TearDown();
    }

    ReaderOnDesktop m_read{m_desktop};
};

}  // namespace

// Guards what an English screen reader user hears: the waiting picture and the
// board read from the accessibility bus in English, in plain ASCII (nothing a
// voice would call "Japanese letter"), the board as the screen shows it.
TEST_F(EnglishScreenReader, TheWaitingPictureAndTheBoardReadInEnglish)
{
    ScreenReader& reader = m_read.Reader();
    ASSERT_TRUE(reader.FindFocused(m_desktop.Program().Pid(), Patience)) << m_desktop.ProgramOutput();
    const ScreenReader::Reading idle = reader.Read();
    EXPECT_EQ(idle.name, Utf8::Prompt());
    std::string names;
    for (int k = 1; k <= 6; ++k)
        names += Utf8::RacerName(k) + "\n";
    EXPECT_EQ(idle.description, names + "Or press a key from 1 to 6 to choose a car");

    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"2"}));
    const auto board = m_desktop.WaitForView(FortuneShown);
    ASSERT_TRUE(board.has_value()) << m_desktop.ProgramOutput();
    const auto places = ReadPlaces(*board, 2);
    ASSERT_TRUE(places.has_value()) << "the board does not show car 2 chosen";
    const std::string expected = Utf8::BoardText(*places, 2);
    const auto& heard = reader.HeardSoFar();
    const auto boardTold = [&](const ScreenReader::Heard& h) {
        return h.type == "object:property-change:accessible-description" && h.carriesText &&
               h.text == expected;
    };
    const auto headingTold = [](const ScreenReader::Heard& h) {
        return h.type == "object:property-change:accessible-name" && h.carriesText &&
               h.text == "RESULT";
    };
    EXPECT_TRUE(reader.ListenUntil(
        [&] {
            return std::any_of(heard.begin(), heard.end(), boardTold) &&
                   std::any_of(heard.begin(), heard.end(), headingTold);
        },
        Patience))
        << "the English board was never announced as:\n" << expected;
    const ScreenReader::Reading after = reader.Read();
    EXPECT_EQ(after.description, expected);
    EXPECT_TRUE(AllAscii(after.name + after.description)) << after.name << "\n" << after.description;
    // The language its texts are in, for a reader that picks its voice by it.
    EXPECT_EQ(after.locale.substr(0, 2), "en") << after.locale;
}
