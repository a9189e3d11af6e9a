#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AccessibilityBus.h"
#include "BoardReading.h"
#include "DesktopSession.h"
#include "ExpectedView.h"
#include "OrcaSpeech.h"

namespace {

using namespace std::chrono_literals;
namespace Utf8 = ExpectedView::Utf8;

// Time for the screen reader to take in what the program has just told it;
// what it has spoken is read from its log only once it has ended.
constexpr auto Settle = 2s;

std::string Transcript(const std::vector<std::string>& spoken)
{
    std::ostringstream out;
    for (const std::string& s : spoken)
        out << "  [" << s << "]\n";
    return out.str();
}

std::size_t CountSpoken(const std::vector<std::string>& spoken, const std::string& text)
{
    return static_cast<std::size_t>(std::count(spoken.begin(), spoken.end(), text));
}

// The program in one of its languages, and how Orca's log and speech name its
// menus and items in it.
struct OrcaLanguage {
    const char* name;
    ExpectedView::TextSet texts;
    std::vector<std::pair<const char*, const char*>> environment;
    const char* fileMenu;  // as Orca's log names the object
    const char* helpMenu;
    const char* exitItem;  // as Orca speaks it
    const char* helpItem;
    const char* voice;  // the language Orca's voice is set to, "" for its default
};

const OrcaLanguage orcaLanguages[] = {
    {"Japanese", ExpectedView::TextSet::Japanese, {}, "[popup menu | ﾌｧｲﾙ(F)]",
     "[popup menu | ﾍﾙﾌﾟ(H)]", "ｱﾌﾟﾘｹｰｼｮﾝの終了(X)", "ヘルプ(H) F1.", "ja"},
    // Orca's default voice is English: every word of the game is read.
    {"English", ExpectedView::TextSet::English,
     {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}},
     "[popup menu | File]", "[popup menu | Help]", "Exit.", "Help F1.", ""},
};

void SpeaksTheRaceAndTheBoardAndNamesTheMenus(const OrcaLanguage& language);

}  // namespace

// Guards what a blind user hears from the desktop's own screen reader, not
// from a reader of the test's own, run beside a screen reader the user may
// have running, which it leaves alone, its voice speaking Japanese: after the
// key 3 Orca speaks the chosen car, and when the board appears it speaks the
// board with the fortune, each once and without another key, the chosen car
// and its place in words that a voice given no punctuation still says; flat
// review's last line is the fortune alone; the menus reach it named by their
// titles.
// (Qt 6.4's bridge sends a changed name or description as an object
// reference, which Orca cannot speak and then takes every later change for
// the same.)
TEST(OrcaOnTheDesktop, SpeaksTheRaceAndTheBoardWithTheFortuneAndNamesTheMenus)
{
    SpeaksTheRaceAndTheBoardAndNamesTheMenus(orcaLanguages[0]);
}

// The same for an English reader, with Orca's default English voice: the
// English texts reach it, every word of them readable.
TEST(OrcaOnTheDesktop, SpeaksTheEnglishRaceAndBoardAndNamesTheEnglishMenus)
{
    ExpectedView::UseTexts(ExpectedView::TextSet::English);
    SpeaksTheRaceAndTheBoardAndNamesTheMenus(orcaLanguages[1]);
    ExpectedView::UseTexts(ExpectedView::TextSet::Japanese);
}

namespace {

void SpeaksTheRaceAndTheBoardAndNamesTheMenus(const OrcaLanguage& language)
{
    DesktopSession desktop;
    ASSERT_EQ(desktop.Problem(), "");
    TempDir busDir;
    TempDir orcaDir;
    AccessibilityBus bus(desktop.ProgramEnvironment(), busDir.Path());
    ASSERT_EQ(bus.Problem(), "");
    for (const auto& [name, value] : bus.ClientEnvironment())
        desktop.ProgramEnvironment()[name] = value;
    ASSERT_TRUE(desktop.StartWindowManager());

    // The user's own screen reader, as Orca looks for other Orcas: a process
    // of the user's named orca. It must come through the test untouched.
    TempDir usersDir;
    const std::string usersOrcaName = usersDir.Path() + "/orca";
    ASSERT_EQ(::symlink("/bin/sleep", usersOrcaName.c_str()), 0);
    ChildProcess usersOrca({usersOrcaName, "600"}, desktop.ProgramEnvironment());
    ASSERT_TRUE(usersOrca.Started());

    OrcaSpeech orca(desktop.ProgramEnvironment(), orcaDir.Path(), language.voice);
    if (!orca.Installed())
        GTEST_SKIP() << orca.Problem();
    ASSERT_EQ(orca.Problem(), "");
    // Orca takes a few seconds to come up and listen; a program started
    // before would not be greeted, which the test does not need anyway.
    std::this_thread::sleep_for(5s);

    // The program's language only: Orca and its speech keep the session's.
    for (const auto& [name, value] : language.environment)
        desktop.SetEnvironment(name, value);
    ASSERT_TRUE(desktop.Start(desktop.Entry().folder)) << desktop.ProgramOutput();
    std::this_thread::sleep_for(Settle);
    ASSERT_TRUE(desktop.PressKeys(desktop.MainWindow(), {"3"}));
    const auto board = desktop.WaitForView(FortuneShown);
    ASSERT_TRUE(board.has_value()) << desktop.ProgramOutput();
    const auto places = ReadPlaces(*board, 3);
    ASSERT_TRUE(places.has_value()) << "the board does not show car 3 chosen";
    std::this_thread::sleep_for(Settle);

    // Flat review's last line of the window (Insert with keypad 9, the
    // desktop layout's "review end"): the fortune alone.
    ASSERT_TRUE(desktop.Tool({"xdotool", "windowfocus", "--sync",
                              std::to_string(desktop.MainWindow()), "keydown", "Insert", "sleep",
                              "0.3", "key", "KP_Page_Up", "sleep", "0.3", "keyup", "Insert"}));
    std::this_thread::sleep_for(Settle);

    // Alt held a while around the F: the screen reader sees every key before
    // the program, and an Alt that seems to come alone toggles the menu bar.
    const std::vector<unsigned long> before = desktop.ProgramWindows();
    ASSERT_TRUE(desktop.Tool({"xdotool", "windowfocus", "--sync",
                              std::to_string(desktop.MainWindow()), "keydown", "alt", "sleep",
                              "0.3", "key", "f", "sleep", "0.3", "keyup", "alt"}));
    ASSERT_TRUE(desktop.WaitUntil([&] { return desktop.ProgramWindows().size() > before.size(); }))
        << "the File menu did not open";
    std::this_thread::sleep_for(Settle);
    ASSERT_TRUE(desktop.PressKeys(0, {"Right"}));
    std::this_thread::sleep_for(Settle);
    ASSERT_TRUE(desktop.PressKeys(0, {"Escape", "Escape"}));
    std::this_thread::sleep_for(Settle);
    ASSERT_TRUE(desktop.Program().Running()) << desktop.ProgramOutput();

    const std::vector<std::string> spoken = orca.StopAndListen();
    EXPECT_TRUE(usersOrca.Running()) << "the test's Orca ended the user's own";
    const std::string log = ReadWholeFile(orcaDir.Path() + "/orca.log");
    ASSERT_FALSE(spoken.empty()) << "Orca spoke nothing; speech-dispatcher got:\n"
                                 << orca.SpokenFile();

    const auto car = std::find(spoken.begin(), spoken.end(), Utf8::RacerName(3));
    EXPECT_NE(car, spoken.end()) << "the race's start was not spoken:\n" << Transcript(spoken);
    EXPECT_EQ(CountSpoken(spoken, Utf8::RacerName(3)), 1u) << Transcript(spoken);
    const std::string expected = Utf8::BoardText(*places, 3);
    const auto told = std::find(car, spoken.end(), expected);
    EXPECT_NE(told, spoken.end()) << "the board was not spoken after the start as\n"
                                  << expected << "\nOrca spoke:\n" << Transcript(spoken);
    EXPECT_EQ(CountSpoken(spoken, expected), 1u) << Transcript(spoken);
    if (language.texts == ExpectedView::TextSet::English) {
        EXPECT_NE(expected.find("your car *" + Utf8::RacerName(3)), std::string::npos) << expected;
    } else {
        // In words, with the mark lost: what a Japanese voice, given no
        // punctuation, still says of the chosen car and its place.
        const std::size_t place = static_cast<std::size_t>(places->at(2));
        const std::array<std::string, 6> placeWords = {"いちばん", "にばん",  "さんばん",
                                                       "よんばん", "ごばん", "ろくばん"};
        EXPECT_NE(expected.find(placeWords.at(place - 1) + " あなたのくるま ◎" + Utf8::RacerName(3)),
                  std::string::npos)
            << expected;
        // The board went to the speech server in Japanese, without punctuation.
        const std::size_t boardSent = log.find("SPEECH DISPATCHER: Speaking '<speak><mark name=\"0:");
        const std::size_t wordsSent = log.find("あなたのくるま", boardSent);
        ASSERT_NE(wordsSent, std::string::npos) << "the board never reached the speech server";
        const std::size_t settings = log.find("ORCA rate", wordsSent);
        ASSERT_NE(settings, std::string::npos);
        const std::string sentWith = log.substr(settings, log.find('\n', settings) - settings);
        EXPECT_NE(sentWith.find("language ja, punctuation: NONE"), std::string::npos)
            << sentWith;
        const std::string spokenFile = orca.SpokenFile();
        std::istringstream sent(spokenFile);
        // One line an utterance's start, after its language: the board's first
        // row starts with the first place's word.
        bool boardInJapanese = false;
        for (std::string line; std::getline(sent, line);)
            boardInJapanese = boardInJapanese ||
                              (line.rfind("ja\t", 0) == 0 && line.find("いちばん") != std::string::npos);
        EXPECT_TRUE(boardInJapanese) << "speech-dispatcher got:\n" << spokenFile;
    }

    // Flat review reads the fortune as a line of its own, after the board.
    const std::string fortune = Utf8::Fortune(places->at(2));
    EXPECT_NE(std::find(told == spoken.end() ? spoken.begin() : told + 1, spoken.end(), fortune),
              spoken.end())
        << "flat review did not read the fortune alone:\n" << Transcript(spoken);
    EXPECT_EQ(log.find("bad content sent to speak"), std::string::npos)
        << "Orca was given something other than text to speak";

    // Orca names each menu as the object it finds, and finds the File menu
    // named as the parent of the item it opens on. Orca 43 speaks nothing
    // of it there: its speech formats have none for a popup menu as the
    // context of an item (formatting.py, whose speech part has no entry for
    // ROLE_POPUP_MENU, so the default "ancestor" format, '[]', applies), and
    // the menu bar's own item, focused a moment before, is dropped for the
    // newer focus (script.py, skipObjectEvent).
    EXPECT_NE(log.find(std::string("Starting ancestor generation for ") + language.fileMenu),
              std::string::npos)
        << "the File menu is not the opened item's named parent";
    EXPECT_NE(log.find(language.fileMenu), std::string::npos) << "the File menu is unnamed";
    EXPECT_NE(log.find(language.helpMenu), std::string::npos) << "the Help menu is unnamed";
    EXPECT_EQ(log.find("[popup menu | ]"), std::string::npos) << "a menu reached Orca unnamed";
    EXPECT_NE(std::find(spoken.begin(), spoken.end(), language.exitItem), spoken.end())
        << Transcript(spoken);
    EXPECT_NE(std::find(spoken.begin(), spoken.end(), language.helpItem), spoken.end())
        << "the Help item is not read as its name and its shortcut:\n" << Transcript(spoken);
    EXPECT_NE(log.find("[frame | TekRumPalvo]"), std::string::npos) << "the window is no frame";
}

}  // namespace
