#include "terminal/TerminalRace.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/Clock.h"
#include "platform/ProgramName.h"
#include "platform/ResourceLookup.h"
#include "platform/ShiftJisCodePoints.h"
#include "platform/TextLanguage.h"
#include "platform/Translation.h"
#include "race/Race.h"
#include "race/Roster.h"
#include "res/resource.h"
#include "scene/ViewReading.h"
#include "terminal/LaneDrawing.h"
#include "terminal/RaceChoice.h"
#include "terminal/TerminalBoard.h"
#include "terminal/TerminalSession.h"
#include "terminal/TerminalText.h"

namespace {

constexpr const char* HeadingColour = "\x1b[91m";  // red, as the board's heading
constexpr const char* ChosenColour = "\x1b[91m";   // red, as the chosen name
constexpr const char* FortuneColour = "\x1b[31m";  // dark red, as the fortune
constexpr const char* Plain = "\x1b[0m";

bool EnvironmentSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Every text the race may show, in the terminal's encoding.
struct ShownTexts {
    LaneTexts lanes;
    std::string prompt;
    std::string keys;
    std::string heading;
    std::array<std::string, RacerCount> fortunes;
    std::string mark;
};

std::optional<ShownTexts> ConvertTexts(const TerminalEncoding& encoding)
{
    ShownTexts texts;
    for (int k = 1; k <= RacerCount; ++k) {
        const auto index = static_cast<std::size_t>(k - 1);
        const std::string_view nameText = TranslateText(RacerRoster[index]);
        const auto name = encoding.Convert(nameText);
        const auto fortune = encoding.Convert(TranslateText(FortuneTable[index]));
        if (!name || !fortune)
            return std::nullopt;
        texts.lanes.names[index] = *name;
        texts.lanes.nameColumns[index] = ColumnsOf(DecodeShiftJisCodePoints(nameText));
        texts.fortunes[index] = *fortune;
    }
    std::string keys;
    LoadResourceString(IDS_KEYS_CHOOSE_CAR, keys);
    const TerminalBoard anyBoard = BoardOfRace(RaceState{}, BoardWords{});
    const auto prompt = encoding.Convert(TranslateText(PromptText));
    const auto keysLine = encoding.Convert(keys);
    const auto heading = encoding.Convert(anyBoard.heading);
    const auto mark = encoding.Convert(TranslateText(ChosenRacerMark));
    if (!prompt || !keysLine || !heading || !mark)
        return std::nullopt;
    // The board's rows say these beside the names.
    const BoardWords words = LoadBoardWords();
    for (const std::string& place : words.places)
        if (!encoding.Convert(place))
            return std::nullopt;
    if (!encoding.Convert(words.yourCar))
        return std::nullopt;
    texts.prompt = *prompt;
    texts.keys = *keysLine;
    texts.heading = *heading;
    texts.mark = *mark;
    texts.lanes.mark = *mark;
    return texts;
}

// The board's lines; coloured as the window's board where colour is set.
std::string BoardLines(const RaceState& race, const TerminalEncoding& encoding, bool colour)
{
    const TerminalBoard board = BoardOfRace(race, LoadBoardWords());
    std::string text;
    const auto line = [&](std::string_view cp932, const char* colourCode) {
        const std::string shown = encoding.Convert(cp932).value_or(std::string());
        if (colour && colourCode)
            text += std::string(colourCode) + shown + Plain;
        else
            text += shown;
        text += '\n';
    };
    line(board.heading, HeadingColour);
    for (const TerminalBoard::Row& row : board.rows)
        line(row.text, row.chosen ? ChosenColour : nullptr);
    if (!board.fortune.empty())
        line(board.fortune, FortuneColour);
    return text;
}

int TerminalColumns(int fd)
{
    struct winsize size {};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

std::timespec Later(std::timespec t, long nanoseconds)
{
    t.tv_nsec += nanoseconds;
    while (t.tv_nsec >= 1'000'000'000L) {
        t.tv_nsec -= 1'000'000'000L;
        ++t.tv_sec;
    }
    return t;
}

bool Before(const std::timespec& a, const std::timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

std::timespec Now()
{
    std::timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

class RaceOnTerminal {
public:
    RaceOnTerminal(TerminalSession& session, const TerminalStreams& streams,
                   const ShownTexts& texts, bool colour)
        : m_session(session), m_streams(streams), m_texts(texts), m_colour(colour)
    {
    }

    // The prompt, the names and the keys, then one key 1 to 6; 0 when the
    // input ended or the user declined (q, Escape, Ctrl+D).
    int AskForCar()
    {
        std::string question = m_texts.prompt + "\n";
        for (const std::string& name : m_texts.lanes.names)
            question += "  " + name + "\n";
        question += m_texts.keys + "\n";
        if (!WriteAll(m_streams.out, question))
            return 0;
        m_session.Enter(false);
        for (;;) {
            char key = 0;
            const ssize_t n = ::read(m_streams.in, &key, 1);
            if (n < 0 && errno == EINTR) {
                if (TerminalSession::EndingSignal())
                    m_session.EndBy(TerminalSession::EndingSignal());
                if (TerminalSession::TakeStopRequest())
                    m_session.StopAndContinue();
                continue;
            }
            if (n <= 0 || key == 'q' || key == 'Q' || key == '\x1b' || key == '\x04')
                break;
            if (key >= '1' && key <= '6') {
                m_session.Restore();
                return key - '0';
            }
        }
        m_session.Restore();
        return 0;
    }

    // The race from its start to its last finisher, one tick each
    // RaceTickMilliseconds: every tick is run, none twice at once. After a
    // stall (a stopped program, a terminal that held its output) the pace
    // starts again from then instead of catching up in a burst.
    bool Run(RaceState& race, RaceRandom& random)
    {
        m_session.Enter(true);
        m_layout = LayoutForColumns(TerminalColumns(m_streams.out), m_texts.lanes);
        if (!DrawFreshLanes(race))
            return WriteFailed(race);
        constexpr long period = RaceTickMilliseconds * 1'000'000L;
        std::timespec due = Now();
        for (;;) {
            due = Later(due, period);
            if (Before(Later(due, period), Now()))
                due = Now();
            while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
                if (!AnswerSignals(race))
                    return false;
            }
            if (!AnswerSignals(race))
                return false;
            const bool over = Tick(race, random);
            if (!RedrawLanes(race))
                return WriteFailed(race);
            if (over)
                break;
        }
        m_session.Restore();
        return true;
    }

private:
    // A terminal that was closed fails the write (EIO) a moment before its
    // hang-up arrives, or without one where it is not the program's own
    // terminal: the race ends as the hang-up would end it. Under nohup the
    // hang-up would not; the output failed, and that is all.
    bool WriteFailed(const RaceState& race)
    {
        const int error = errno;
        if (!AnswerSignals(race))
            return false;
        if (error == EIO && !TerminalSession::IgnoredAtStart(SIGHUP))
            m_session.EndBy(SIGHUP);
        return false;
    }

    bool AnswerSignals(const RaceState& race)
    {
        if (const int signal = TerminalSession::EndingSignal())
            m_session.EndBy(signal);
        if (TerminalSession::TakeStopRequest()) {
            m_session.StopAndContinue();
            // The shell wrote below the lanes meanwhile: they start afresh
            // where the cursor is now.
            m_layout = LayoutForColumns(TerminalColumns(m_streams.out), m_texts.lanes);
            return DrawFreshLanes(race);
        }
        if (TerminalSession::TakeSizeChange()) {
            m_layout = LayoutForColumns(TerminalColumns(m_streams.out), m_texts.lanes);
            m_shown = {};
            return RedrawLanes(race);
        }
        return true;
    }

    bool DrawFreshLanes(const RaceState& race)
    {
        std::string frame;
        for (int k = 1; k <= RacerCount; ++k) {
            const auto index = static_cast<std::size_t>(k - 1);
            m_shown[index] = DrawLane(race, k, m_texts.lanes, m_layout, m_colour);
            frame += m_shown[index] + "\r\n";
        }
        return WriteAll(m_streams.out, frame);
    }

    // Only the lanes whose line changed; the cursor waits below the last
    // lane between frames.
    bool RedrawLanes(const RaceState& race)
    {
        std::string frame;
        for (int k = 1; k <= RacerCount; ++k) {
            const auto index = static_cast<std::size_t>(k - 1);
            std::string line = DrawLane(race, k, m_texts.lanes, m_layout, m_colour);
            if (line == m_shown[index])
                continue;
            const std::string up = std::to_string(RacerCount + 1 - k);
            frame += "\x1b[" + up + "A\r" + line + "\x1b[K\x1b[" + up + "B\r";
            m_shown[index] = std::move(line);
        }
        return frame.empty() || WriteAll(m_streams.out, frame);
    }

    TerminalSession& m_session;
    const TerminalStreams& m_streams;
    const ShownTexts& m_texts;
    bool m_colour = true;
    LaneLayout m_layout;
    std::array<std::string, RacerCount> m_shown;
};

}  // namespace

int RaceInTerminal(int argc, char** argv, int at, const TerminalStreams& streams)
{
    const std::string name = AfxCommandName(argc > 0 ? argv[0] : nullptr);
    int racer = RaceChoiceFromArguments(argc, argv, at);

    const bool outTerminal = ::isatty(streams.out) == 1;
    const bool inTerminal = ::isatty(streams.in) == 1;
    const char* term = std::getenv("TERM");
    // A dumb terminal (an editor's shell buffer) shows no escape sequences.
    const bool drawn = outTerminal && term && *term && std::strcmp(term, "dumb") != 0;
    const bool canAsk = outTerminal && inTerminal;

    if (racer == 0 && !canAsk) {
        const std::string line = name + ": choose your car with --race K, K from 1 to 6 (" +
                                 name + " --race 3)\n";
        WriteAll(streams.err, line);
        return 2;
    }

    const TerminalEncoding encoding(TerminalEncoding::LocaleCodeset());
    std::optional<ShownTexts> texts = ConvertTexts(encoding);
    if (!texts && ProgramTextLanguage() == TextLanguage::Japanese) {
        // A terminal that cannot show Japanese (plain ASCII under the C
        // locale) still shows the race, in English, which every terminal can.
        SetProgramTextLanguage(TextLanguage::English);
        texts = ConvertTexts(encoding);
    }
    if (!texts) {
        const std::string line = name + ": the locale's character set (" + encoding.Codeset() +
                                 ") cannot show the race's texts; run it under a "
                                 "UTF-8 locale, e.g. LC_ALL=C.UTF-8 " + name + " --race 3\n";
        WriteAll(streams.err, line);
        return 1;
    }

    RaceState race;
    RaceRandom random;
    const bool colour = drawn && !EnvironmentSet("NO_COLOR");
    if (!outTerminal) {
        StartRaceWith(race, random, racer, static_cast<std::uint32_t>(AfxCurrentTime()));
        while (!Tick(race, random)) {
        }
        return WriteAll(streams.out, BoardLines(race, encoding, false)) ? 0 : 1;
    }

    TerminalSession session(inTerminal ? streams.in : streams.out, streams.out);
    RaceOnTerminal onTerminal(session, streams, *texts, colour);
    if (racer == 0) {
        racer = onTerminal.AskForCar();
        if (racer == 0)
            return 2;
    }
    // The second of the start, as a click or a key in the window takes it.
    StartRaceWith(race, random, racer, static_cast<std::uint32_t>(AfxCurrentTime()));
    if (drawn) {
        if (!onTerminal.Run(race, random))
            return 1;
        if (!WriteAll(streams.out, "\n"))
            return 1;
    } else {
        while (!Tick(race, random)) {
        }
    }
    return WriteAll(streams.out, BoardLines(race, encoding, colour)) ? 0 : 1;
}

int RunTerminalRace(int argc, char** argv, int at)
{
    // The character type only: the texts' encoding and nothing else of the
    // locale (numbers, messages) changes what the race prints.
    std::setlocale(LC_CTYPE, "");
    return RaceInTerminal(argc, argv, at, TerminalStreams{});
}
