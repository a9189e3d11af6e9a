#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cwchar>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <QList>
#include <QString>

#include "ExpectedBoard.h"
#include "platform/Clock.h"
#include "platform/text/ShiftJis.h"
#include "platform/ShiftJisCodePoints.h"
#include "race/Roster.h"
#include "scene/ResultBoard.h"
#include "scene/ViewReading.h"
#include "terminal/LaneDrawing.h"
#include "terminal/RaceChoice.h"
#include "terminal/TerminalRace.h"
#include "terminal/TerminalText.h"
#include "tests/support/ProgramLanguage.h"

namespace {

struct RaceRun {
    int code = -1;
    std::string out;
    std::string err;
};

std::string Drain(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// The race in this process, its output into pipes (not a terminal), its
// input from /dev/null, at a second of the test's choosing.
RaceRun RaceOnPipes(std::vector<std::string> arguments, std::int64_t second = 0)
{
    AfxSetClock([second] { return second; });
    arguments.insert(arguments.begin(), "tekrumpalvo");
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    const int in = ::open("/dev/null", O_RDONLY);
    RaceRun run;
    run.code = RaceInTerminal(static_cast<int>(arguments.size()), argv.data(), 1,
                              TerminalStreams{in, out[1], err[1]});
    ::close(in);
    ::close(out[1]);
    ::close(err[1]);
    run.out = Drain(out[0]);
    run.err = Drain(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    AfxSetClock(nullptr);
    return run;
}

class UnderLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_before = std::setlocale(LC_CTYPE, nullptr);
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    }
    void TearDown() override { std::setlocale(LC_CTYPE, m_before.c_str()); }

private:
    std::string m_before;
};

using TerminalRace = UnderLocale;

// Columns a UTF-8 text takes by the C library's own measure, escape
// sequences left out.
int MeasuredColumns(const std::string& utf8)
{
    std::string shown;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\x1b') {
            i = utf8.find('m', i);
            continue;
        }
        shown += utf8[i];
    }
    std::mbstate_t state{};
    std::vector<wchar_t> wide(shown.size() + 1);
    const char* from = shown.c_str();
    const std::size_t n = std::mbsrtowcs(wide.data(), &from, wide.size(), &state);
    EXPECT_NE(n, static_cast<std::size_t>(-1));
    return ::wcswidth(wide.data(), n);
}

}  // namespace

// The race a second seeds is the model's race for that second, whatever car
// is chosen: the order, the mark and the fortune as the window's board reads
// them, byte for byte. Seconds are taken until the chosen car has had every
// place, so every fortune is printed once at least for every car.
TEST_F(TerminalRace, OnAPipeItPrintsTheModelsBoardForEverySecondAndCar)
{
    for (int racer = 1; racer <= 6; ++racer) {
        std::set<int> places;
        for (std::uint32_t second = 1700000000; places.size() < 6 && second < 1700005000;
             ++second) {
            const int place = ChosenPlace(racer, second);
            if (places.count(place) && second % 7 != 0)
                continue;
            places.insert(place);
            SCOPED_TRACE("car " + std::to_string(racer) + ", second " + std::to_string(second));
            const RaceRun run = RaceOnPipes({"--race", std::to_string(racer)}, second);
            EXPECT_EQ(run.code, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, ExpectedBoard(racer, second));
            EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
        }
        EXPECT_EQ(places.size(), 6u) << "car " << racer;
    }
    // "--race=K" is the same request.
    EXPECT_EQ(RaceOnPipes({"--race=4"}, 12345).out, ExpectedBoard(4, 12345));
}

// The board's lines: the heading, the six names in place order, each after
// its place in words, the pick alone said to be the user's car and marked,
// then the fortune of its place, as the program's own texts, not texts of
// the test's: a reader of the pipe (a braille display, a voice that drops
// the mark) gets the place and the pick in words.
TEST_F(TerminalRace, TheBoardIsTheWindowsTexts)
{
    const RaceRun run = RaceOnPipes({"--race", "2"}, 0);
    const auto decoded = [](std::string_view cp932) {
        return DecodeShiftJis(cp932).toStdString();
    };
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; (next = run.out.find('\n', at)) != std::string::npos;
         at = next + 1)
        lines.push_back(run.out.substr(at, next - at));
    ASSERT_EQ(lines.size(), 8u) << run.out;
    EXPECT_EQ(lines[0], decoded(ResultHeading));
    const std::array<std::string, 6> placeWords = {"いちばん", "にばん",  "さんばん",
                                                   "よんばん", "ごばん", "ろくばん"};
    const std::string chosen = "あなたのくるま " + decoded(ChosenRacerMark);
    int marked = 0;
    std::set<std::string> names;
    for (std::size_t row = 1; row <= 6; ++row) {
        std::string line = lines[row];
        SCOPED_TRACE(line);
        const std::string place = placeWords[row - 1] + " ";
        ASSERT_TRUE(line.starts_with(place));
        line = line.substr(place.size());
        if (line.starts_with(chosen)) {
            ++marked;
            line = line.substr(chosen.size());
            EXPECT_EQ(line, decoded(RacerRoster[1]));
            // The seed 0 race places car 2 first.
            EXPECT_EQ(row, 1u);
        }
        EXPECT_EQ(line.find(decoded(ChosenRacerMark)), std::string::npos);
        names.insert(line);
    }
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(lines[7], decoded(FortuneTable[0]));
}

// Without a car, or with anything but 1 to 6, a pipe gets one line on
// standard error that says how to choose, and status 2; nothing is raced.
TEST_F(TerminalRace, WithoutACarOnAPipeItSaysHowToChoose)
{
    const std::vector<std::vector<std::string>> requests = {
        {"--race"}, {"--race", "0"}, {"--race", "7"}, {"--race", "x"}, {"--race", "33"},
        {"--race", ""}, {"--race", "-3"}, {"--race="}, {"--race=9"}, {"--race", "--race"},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.size() > 1 ? request[1] : request[0]);
        const RaceRun run = RaceOnPipes(request);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "tekrumpalvo: choose your car with --race K, K from 1 to 6 (tekrumpalvo "
                  "--race 3)\n");
    }
}

// Where the locale's character set has no kana (the C locale's ASCII), the
// race is still run and its board printed, in English, which ASCII shows;
// nothing half converted reaches the output.
TEST(TerminalRaceLocale, ALocaleWithoutJapaneseGetsTheEnglishBoard)
{
    const ProgramLanguageFor japanese(TextLanguage::Japanese);
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    const RaceRun run = RaceOnPipes({"--race", "3"});
    std::setlocale(LC_CTYPE, before.c_str());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ExpectedEnglishBoard(3, 0));
    for (const char c : run.out)
        EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << run.out;
}

// An English reader on a UTF-8 terminal gets the English board too, and the
// Japanese reader's board is unchanged by the translation's presence.
TEST(TerminalRaceLocale, EachLanguageGetsItsOwnBoard)
{
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    for (const TextLanguage language : {TextLanguage::English, TextLanguage::Japanese}) {
        const ProgramLanguageFor chosen(language);
        const RaceRun run = RaceOnPipes({"--race", "5"}, 1700000000);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, language == TextLanguage::English ? ExpectedEnglishBoard(5, 1700000000)
                                                             : ExpectedBoard(5, 1700000000));
    }
    std::setlocale(LC_CTYPE, before.c_str());
}

// The choice of the command line: one digit 1 to 6, after the switch or
// after its '='.
TEST(RaceChoice, OnlyOneDigitFromOneToSixChooses)
{
    struct Row {
        std::vector<std::string> args;
        int racer;
    };
    const Row rows[] = {
        {{"p", "--race", "1"}, 1}, {{"p", "--race", "6"}, 6}, {{"p", "--race=3"}, 3},
        {{"p", "--race"}, 0},      {{"p", "--race", "0"}, 0}, {{"p", "--race", "7"}, 0},
        {{"p", "--race", "1x"}, 0}, {{"p", "--race", " 1"}, 0}, {{"p", "--race=", "2"}, 0},
    };
    for (Row row : rows) {
        std::vector<char*> argv;
        for (std::string& a : row.args)
            argv.push_back(a.data());
        EXPECT_EQ(RaceChoiceFromArguments(static_cast<int>(argv.size()), argv.data(), 1),
                  row.racer)
            << row.args.back();
    }
}

// The race's own decoding (no toolkit string) gives the characters the
// toolkit's decoder gives, for every byte and every pair of bytes.
TEST(TerminalText, CodePointsAreTheLayersDecodingForEverySequence)
{
    const auto same = [](const std::string& bytes) {
        const std::u32string points = DecodeShiftJisCodePoints(bytes);
        const QList<uint> expected = DecodeShiftJis(bytes).toUcs4();
        return std::u32string(expected.begin(), expected.end()) == points;
    };
    for (int a = 0; a < 256; ++a) {
        ASSERT_TRUE(same(std::string(1, static_cast<char>(a)))) << a;
        for (int b = 0; b < 256; ++b)
            ASSERT_TRUE(same({static_cast<char>(a), static_cast<char>(b)})) << a << " " << b;
    }
}

// A full-width character takes two columns, a half-width one one, by the C
// library's own measure, for every character the race shows.
TEST_F(TerminalRace, ColumnsAreTheCLibrarysWidths)
{
    std::vector<std::string_view> texts(RacerRoster.begin(), RacerRoster.end());
    texts.insert(texts.end(), FortuneTable.begin(), FortuneTable.end());
    texts.push_back(PromptText);
    texts.push_back(ResultHeading);
    texts.push_back(ChosenRacerMark);
    for (std::string_view text : texts) {
        for (const char32_t c : DecodeShiftJisCodePoints(text))
            EXPECT_EQ(ColumnsOf(c), ::wcwidth(static_cast<wchar_t>(c)))
                << std::hex << static_cast<unsigned>(c);
    }
}

// Every lane fits the terminal with its last column free, at every width:
// the names beside the track where they fit, the numbers alone below that.
TEST_F(TerminalRace, LanesFitEveryTerminalWidth)
{
    const TerminalEncoding encoding("UTF-8");
    LaneTexts texts;
    for (std::size_t i = 0; i < RacerRoster.size(); ++i) {
        texts.names[i] = *encoding.Convert(RacerRoster[i]);
        texts.nameColumns[i] = ColumnsOf(DecodeShiftJisCodePoints(RacerRoster[i]));
    }
    texts.mark = *encoding.Convert(ChosenRacerMark);
    RaceState race;
    race.chosenRacer = 5;
    race.racers[0].position = 790;
    race.racers[1].place = 1;
    race.racers[3].position = 400;
    for (int columns = 16; columns <= 240; ++columns) {
        SCOPED_TRACE(columns);
        const LaneLayout layout = LayoutForColumns(columns, texts);
        // An 80-column terminal has the names; 60 columns have the numbers.
        if (columns >= 80) {
            EXPECT_FALSE(layout.compact);
        }
        if (columns <= 60) {
            EXPECT_TRUE(layout.compact);
        }
        for (bool colour : {false, true}) {
            for (int k = 1; k <= 6; ++k) {
                const std::string lane = DrawLane(race, k, texts, layout, colour);
                EXPECT_LE(MeasuredColumns(lane), columns - 1) << lane;
                EXPECT_LE(MeasuredColumns(lane), LaneWidth(layout)) << lane;
                EXPECT_EQ(lane.find(texts.names[static_cast<std::size_t>(k - 1)]) !=
                              std::string::npos,
                          !layout.compact);
                EXPECT_EQ(lane.find(texts.mark) != std::string::npos, k == 5);
                EXPECT_EQ(lane.find('\x1b') != std::string::npos, colour);
            }
        }
    }
}
