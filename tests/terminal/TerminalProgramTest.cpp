#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ExpectedBoard.h"
#include "PrivateHome.h"
#include "PseudoTerminal.h"
#include "TerminalScreen.h"
#include "WaitingOnOutput.h"
#include "platform/text/ShiftJis.h"
#include "race/Roster.h"
#include "scene/ResultBoard.h"
#include "scene/ViewReading.h"

namespace {

using namespace std::chrono_literals;

// No display of any kind, no session bus, a home of the test's own, a UTF-8
// locale, and the clock's second fixed.
Environment RaceEnvironment(const PrivateHome& home, std::uint32_t second)
{
    Environment env = CurrentEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_TYPE",
                             "DBUS_SESSION_BUS_ADDRESS", "NO_COLOR", "LANGUAGE", "LC_ALL"})
        env.erase(name);
    for (const auto& [name, value] : home.Variables())
        env[name] = value;
    env["LANG"] = "C.UTF-8";
    env["LD_PRELOAD"] = TEKRUM_FIXED_TIME_SHIM;
    env["TEKRUM_FIXED_SECOND"] = std::to_string(second);
    return env;
}

struct PipeRun {
    ExitStatus status;
    std::string out;
    std::string err;
};

PipeRun RunOnPipes(const std::vector<std::string>& arguments, const Environment& env)
{
    std::vector<std::string> argv{TEKRUM_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess program(argv, env);
    EXPECT_TRUE(program.Started());
    const auto status = program.Wait(20s);
    EXPECT_TRUE(status.has_value()) << "the program did not end";
    return {status.value_or(ExitStatus{}), program.Stdout(), program.Stderr()};
}

// Every file and folder under a folder.
std::set<std::string> FilesUnder(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files.insert(entry.path().string());
    return files;
}

std::string Decoded(std::string_view cp932) { return DecodeShiftJis(cp932).toStdString(); }

// Everything the race draws on a terminal, until the board: the lanes with
// the cars' colours; the board after it, and the terminal as it was.
void ExpectWholeRace(const std::string& out)
{
    const std::size_t hidden = out.find("\x1b[?25l");
    const std::size_t shown = out.rfind("\x1b[?25h");
    ASSERT_NE(hidden, std::string::npos) << "the cursor was never hidden";
    ASSERT_NE(shown, std::string::npos) << "the cursor was not shown again";
    EXPECT_LT(hidden, shown);
    // Each car in its body's colour, redrawn many times along the way.
    for (const char* car : {"\x1b[101;97m1", "\x1b[107;30m2", "\x1b[104;97m3", "\x1b[102;30m4",
                            "\x1b[40;97m5", "\x1b[103;30m6"}) {
        std::size_t times = 0;
        for (std::size_t at = out.find(car); at != std::string::npos; at = out.find(car, at + 1))
            ++times;
        EXPECT_GT(times, 20u) << "car " << car[std::strlen(car) - 1];
    }
    for (std::string_view name : RacerRoster)
        EXPECT_NE(out.find(Decoded(name)), std::string::npos);
    EXPECT_NE(out.find(Decoded(ResultHeading)), std::string::npos);
}

}  // namespace

// The real program, on a pipe, for every car: the model's board for the
// second its clock reads, and not one escape byte. With no display, no
// Wayland, no session bus.
TEST(TerminalProgram, APipeGetsTheModelsBoardAndNoEscapeByte)
{
    const PrivateHome home;
    const std::set<std::string> before = FilesUnder(home.Path());
    for (std::uint32_t second : {0u, 1u, 1700000000u}) {
        for (int racer = 1; racer <= 6; ++racer) {
            SCOPED_TRACE("car " + std::to_string(racer) + ", second " + std::to_string(second));
            const PipeRun run =
                RunOnPipes({"--race", std::to_string(racer)}, RaceEnvironment(home, second));
            EXPECT_TRUE(run.status.exited);
            EXPECT_EQ(run.status.code, 0) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, ExpectedBoard(racer, second));
            EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
        }
    }
    // No profile is read or written: the home holds what it held.
    EXPECT_EQ(FilesUnder(home.Path()), before);
}

// Without a car, or with one outside 1 to 6, a pipe gets one line on
// standard error saying how to choose, status 2, and nothing raced.
TEST(TerminalProgram, WithoutACarAPipeIsToldHowToChoose)
{
    const PrivateHome home;
    const std::string name = std::string(TEKRUM_PROGRAM).substr(
        std::string(TEKRUM_PROGRAM).find_last_of('/') + 1);
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--race", "0"}, {"--race", "7"}, {"--race", "x"},
                                               {"--race"}}) {
        SCOPED_TRACE(arguments.back());
        const PipeRun run = RunOnPipes(arguments, RaceEnvironment(home, 0));
        EXPECT_TRUE(run.status.exited);
        EXPECT_EQ(run.status.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, name + ": choose your car with --race K, K from 1 to 6 (" + name +
                               " --race 3)\n");
    }
}

namespace {

struct BoardLocale {
    const char* what;
    std::vector<std::pair<const char*, const char*>> variables;  // over RaceEnvironment's
    bool english;
};

// Only C.UTF-8 and C are sure to be installed: a locale that is not makes the
// character set ASCII, which cannot show Japanese.
const BoardLocale boardLocales[] = {
    {"C.UTF-8 reads Japanese", {}, false},
    {"C, plain ASCII, reads English instead of nothing", {{"LANG", "C"}}, true},
    {"an English locale", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", ""}}, true},
    {"English messages in a UTF-8 character set", {{"LC_MESSAGES", "en_US.UTF-8"}}, true},
    {"LANGUAGE is not obeyed under C.UTF-8", {{"LANGUAGE", "en"}, {"LC_ALL", "C.UTF-8"}}, false},
    {"LANGUAGE names English after German",
     {{"LANGUAGE", "de:en"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, true},
    {"Japanese messages in a UTF-8 character set", {{"LC_MESSAGES", "ja_JP.UTF-8"}}, false},
};

}  // namespace

// Guards the choice of the board's language on the real program's path, from
// its environment: a C locale that is refused the race, an English user who
// gets Japanese script, a LANGUAGE obeyed under C.
TEST(TerminalProgram, APipeGetsTheBoardInTheLocalesLanguage)
{
    const PrivateHome home;
    for (const BoardLocale& locale : boardLocales) {
        SCOPED_TRACE(locale.what);
        Environment env = RaceEnvironment(home, 1);
        env.erase("LC_MESSAGES");
        for (const auto& [name, value] : locale.variables)
            env[name] = value;
        const PipeRun run = RunOnPipes({"--race", "2"}, env);
        EXPECT_EQ(run.status.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, locale.english ? ExpectedEnglishBoard(2, 1) : ExpectedBoard(2, 1));
    }
}

// The race starts no process (no bus launcher, no helper), connects to
// nothing (no X server, no Wayland compositor, no bus), and opens no font,
// no toolkit plugin and no profile: traced by strace through every thread.
TEST(TerminalProgram, ItStartsNoProcessAndOpensNoConnectionFontOrProfile)
{
    if (!ToolSucceeds({"strace", "-V"}, CurrentEnvironment(), 10s))
        GTEST_SKIP() << "strace is not installed";
    const PrivateHome home;
    const TempDir dir;
    const std::string trace = dir.Path() + "/trace";
    std::vector<std::string> argv{"strace", "-f", "-qq", "-o", trace,
                                  "-e", "trace=%process,%network,openat,open",
                                  TEKRUM_PROGRAM, "--race", "5"};
    Environment env = RaceEnvironment(home, 7);
    // The sanitizers' leak check stops the process's threads through a
    // helper of its own at exit, which is neither possible under a tracer
    // nor the program's doing.
    if (const auto asan = env.find("ASAN_OPTIONS"); asan != env.end())
        asan->second += ":detect_leaks=0";
    else
        env["ASAN_OPTIONS"] = "detect_leaks=0";
    ChildProcess traced(argv, env);
    const auto status = traced.Wait(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, 0) << traced.Stderr();
    EXPECT_EQ(traced.Stdout(), ExpectedBoard(5, 7));
    const std::string calls = ReadWholeFile(trace);
    ASSERT_FALSE(calls.empty());
    std::size_t execs = 0;
    std::istringstream lines(calls);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("execve(") != std::string::npos)
            ++execs;
        for (const char* call : {"clone(", "clone3(", "fork(", "vfork(", "socket(", "connect("})
            EXPECT_EQ(line.find(call), std::string::npos) << line;
        for (const char* opened : {"/usr/share/fonts", "/etc/fonts", "fontconfig/", ".ttf",
                                   ".otf", ".pcf", "platforms/", "TekRumPalvo.conf",
                                   home.Path().c_str(), "/dev/dri", ".X11-unix"})
            if (line.find("open") != std::string::npos) {
                EXPECT_EQ(line.find(opened), std::string::npos) << line;
            }
    }
    EXPECT_EQ(execs, 1u) << calls;
}

namespace {

std::vector<std::string> RaceCommand(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{TEKRUM_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

Environment TerminalEnvironment(const PrivateHome& home, std::uint32_t second)
{
    Environment env = RaceEnvironment(home, second);
    env["TERM"] = "xterm-256color";
    return env;
}

// The second lane's first frame is on the screen: the race is under way.
const std::string RaceUnderWay = "\x1b[?25l";

}  // namespace

// On a terminal the race is drawn as it runs, car by car in their colours,
// and ends with the board; the terminal's modes and cursor are as before.
TEST(TerminalProgram, ATerminalGetsTheRaceDrawnAndIsRestoredAfterIt)
{
    const PrivateHome home;
    PseudoTerminal terminal(RaceCommand({"--race", "3"}), TerminalEnvironment(home, 1));
    ASSERT_TRUE(terminal.Started());
    const auto status = terminal.ReadToEnd(30s);
    ASSERT_TRUE(status.has_value()) << "the race did not end";
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    const std::string& out = terminal.Output();
    ExpectWholeRace(out);
    // The board, after the race, with the fortune of car 3's place.
    const std::size_t board = out.rfind(Decoded(ResultHeading));
    ASSERT_NE(board, std::string::npos);
    EXPECT_GT(board, out.rfind("\x1b[?25h"));
    const int place = ChosenPlace(3, 1);
    EXPECT_NE(out.find(Decoded(FortuneTable[static_cast<std::size_t>(place - 1)]), board),
              std::string::npos);
    EXPECT_NE(out.find(Decoded(ChosenRacerMark) + Decoded(RacerRoster[2]), board),
              std::string::npos);
    const auto modes = terminal.Modes();
    ASSERT_TRUE(modes.has_value());
    EXPECT_TRUE(SameModes(*modes, terminal.ModesAtStart()));
}

// Ctrl+C and a hang-up in the middle of the race: the program ends by that
// signal (a shell reports 130 for the interrupt) with the cursor shown and
// the terminal's modes as they were; also where whoever started it had the
// signals blocked.
TEST(TerminalProgram, InterruptedOrHungUpItRestoresTheTerminalAndEndsByTheSignal)
{
    struct Row {
        const char* name;
        int signal;
        bool typed;  // Ctrl+C typed on the terminal, else the signal sent
        bool blocked;
    };
    for (const Row& row : {Row{"Ctrl+C", SIGINT, true, false}, Row{"SIGHUP", SIGHUP, false, false},
                           Row{"SIGTERM", SIGTERM, false, false},
                           Row{"Ctrl+C, blocked by the caller", SIGINT, true, true},
                           Row{"SIGTERM, blocked by the caller", SIGTERM, false, true}}) {
        SCOPED_TRACE(row.name);
        const PrivateHome home;
        TerminalOptions options;
        if (row.blocked)
            options.blockedSignals = {SIGINT, SIGHUP, SIGTERM};
        PseudoTerminal terminal(RaceCommand({"--race", "2"}), TerminalEnvironment(home, 5),
                                options);
        ASSERT_TRUE(terminal.Started());
        ASSERT_TRUE(terminal.ReadUntil(RaceUnderWay, 20s));
        ASSERT_TRUE(terminal.ReadUntil("\x1b[104;97m3", 20s));
        // A lane redrawn: the cursor went back below the lanes by itself.
        ASSERT_TRUE(terminal.ReadUntil("B\r", 20s));
        if (row.typed)
            terminal.Type("\x03");
        else
            ::kill(terminal.Pid(), row.signal);
        const auto status = terminal.ReadToEnd(20s);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_FALSE(status->exited);
        EXPECT_EQ(status->signal, row.signal);
        const std::string& out = terminal.Output();
        // The line end first, so that the shell's prompt comes on a line of
        // its own, then the colours and the cursor put back.
        EXPECT_TRUE(out.ends_with("\r\n\x1b[0m\x1b[?25h")) << out.substr(out.size() - 40);
        EXPECT_EQ(out.find(Decoded(ResultHeading)), std::string::npos);
        const auto modes = terminal.Modes();
        ASSERT_TRUE(modes.has_value());
        EXPECT_TRUE(SameModes(*modes, terminal.ModesAtStart()));
    }
}

// A terminal closed under the race (its master side gone): the hang-up ends
// the program by SIGHUP at once, without spinning on a terminal that takes
// no more output.
TEST(TerminalProgram, AClosedTerminalEndsTheRaceBySighup)
{
    const PrivateHome home;
    PseudoTerminal terminal(RaceCommand({"--race", "6"}), TerminalEnvironment(home, 9));
    ASSERT_TRUE(terminal.ReadUntil(RaceUnderWay, 20s));
    terminal.HangUp();
    const auto status = terminal.ReadToEnd(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->signal, SIGHUP);
}

// Without a car, or with one outside 1 to 6, a terminal is asked: the
// prompt, the names and the keys line of the window; the key chooses.
TEST(TerminalProgram, ATerminalIsAskedForTheCarAndTheKeyChooses)
{
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--race"}, {"--race", "7"}, {"--race", "x"}}) {
        SCOPED_TRACE(arguments.back());
        const PrivateHome home;
        PseudoTerminal terminal(RaceCommand(arguments), TerminalEnvironment(home, 3));
        ASSERT_TRUE(terminal.ReadUntil(Decoded(PromptText), 20s)) << terminal.Output();
        for (std::string_view name : RacerRoster)
            EXPECT_NE(terminal.Output().find(Decoded(name)), std::string::npos);
        // The key line is the string table's; it speaks of the keys 1 to 6.
        EXPECT_NE(terminal.Output().find("1から6"), std::string::npos);
        terminal.Type("9");
        terminal.Type("4");
        const auto status = terminal.ReadToEnd(30s);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(status->code, 0);
        ExpectWholeRace(terminal.Output());
        EXPECT_NE(terminal.Output().find(Decoded(ChosenRacerMark) + Decoded(RacerRoster[3])),
                  std::string::npos);
        const auto modes = terminal.Modes();
        ASSERT_TRUE(modes.has_value());
        EXPECT_TRUE(SameModes(*modes, terminal.ModesAtStart()));
    }
}

// An English reader's terminal asks in English, races, and prints the English
// board: not one byte of Japanese script on the way.
TEST(TerminalProgram, AnEnglishTerminalIsAskedAndAnsweredInEnglish)
{
    const PrivateHome home;
    Environment env = TerminalEnvironment(home, 3);
    env.erase("LC_MESSAGES");
    env["LANG"] = "en_US.UTF-8";
    PseudoTerminal terminal(RaceCommand({"--race"}), env);
    ASSERT_TRUE(terminal.ReadUntil("Which car will come first?", 20s)) << terminal.Output();
    EXPECT_NE(terminal.Output().find("6:Mo Parodi ga Omoitsukanai (Out of Parodies)"),
              std::string::npos);
    EXPECT_NE(terminal.Output().find("press a key from 1 to 6"), std::string::npos);
    terminal.Type("4");
    const auto status = terminal.ReadToEnd(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, 0);
    EXPECT_NE(terminal.Output().find("*4:Kafunsho (Hay Fever)"), std::string::npos);
    EXPECT_NE(terminal.Output().find("RESULT"), std::string::npos);
    for (const char c : terminal.Output())
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << terminal.Output();
}

// NO_COLOR: the race is still drawn (the cursor moves), but in no colour;
// TERM=dumb: no escape byte at all, the board's lines only.
TEST(TerminalProgram, NoColourAndADumbTerminal)
{
    const PrivateHome home;
    {
        Environment env = TerminalEnvironment(home, 11);
        env["NO_COLOR"] = "1";
        PseudoTerminal terminal(RaceCommand({"--race", "1"}), env);
        ASSERT_TRUE(terminal.ReadToEnd(30s).has_value());
        const std::string& out = terminal.Output();
        EXPECT_NE(out.find("\x1b[?25l"), std::string::npos);
        // Only the reset of the attributes, never a colour.
        const std::regex colour("\x1b\\[[0-9;]*[1-9][0-9;]*m");
        EXPECT_FALSE(std::regex_search(out, colour));
    }
    {
        Environment env = TerminalEnvironment(home, 11);
        env["TERM"] = "dumb";
        PseudoTerminal terminal(RaceCommand({"--race", "1"}), env);
        const auto status = terminal.ReadToEnd(30s);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(status->code, 0);
        std::string expected = ExpectedBoard(1, 11);
        // The terminal turns each line feed into a carriage return and one.
        expected = std::regex_replace(expected, std::regex("\n"), "\r\n");
        EXPECT_EQ(terminal.Output(), expected);
    }
}

// A narrow terminal gets the compact lanes: the numbers without the names,
// and no lane line as wide as the terminal.
TEST(TerminalProgram, ANarrowTerminalGetsTheCompactLanes)
{
    const PrivateHome home;
    PseudoTerminal terminal(RaceCommand({"--race", "5"}), TerminalEnvironment(home, 13), 40);
    ASSERT_TRUE(terminal.ReadToEnd(30s).has_value());
    const std::string& out = terminal.Output();
    const std::size_t board = out.rfind(Decoded(ResultHeading));
    ASSERT_NE(board, std::string::npos);
    const std::string race = out.substr(0, board);
    for (std::string_view name : RacerRoster)
        EXPECT_EQ(race.find(Decoded(name)), std::string::npos);
    // Every drawn lane, escapes left out, is narrower than the terminal.
    const std::string uncoloured = std::regex_replace(race, std::regex("\x1b\\[[0-9;]*m"), "");
    const std::string plain =
        std::regex_replace(uncoloured, std::regex("\x1b\\[[0-9;?]*[A-Za-z]|\r"), "\n");
    std::istringstream lines(plain);
    int lanes = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find('|') == std::string::npos)
            continue;
        ++lanes;
        // One column a character here (the mark is no wide character).
        const auto columns = std::count_if(line.begin(), line.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        EXPECT_LT(columns, 40) << line;
    }
    EXPECT_GT(lanes, 6);
}

namespace {

// The lines of the board, from the race's last heading on, as the terminal
// got them (each line feed a carriage return and one).
std::vector<std::string> BoardLinesOf(const std::string& out)
{
    std::vector<std::string> lines;
    std::size_t at = out.rfind(Decoded(ResultHeading));
    if (at == std::string::npos)
        return lines;
    at = out.rfind('\n', at) == std::string::npos ? 0 : out.rfind('\n', at) + 1;
    for (std::size_t next; (next = out.find("\r\n", at)) != std::string::npos; at = next + 2)
        lines.push_back(out.substr(at, next - at));
    return lines;
}

}  // namespace

// The race's steps come one every 10 ms: the deadlines the program sleeps
// to, as the time shim records them, are 10 ms apart or more (more after a
// stall), one a step of the model's race. Guards the pace: a race run many
// times too fast, or with steps missed or doubled.
TEST(TerminalProgram, TheRaceTakesOneStepEveryTenMilliseconds)
{
    const PrivateHome home;
    const TempDir dir;
    Environment env = TerminalEnvironment(home, 17);
    env["TEKRUM_SLEEP_RECORD"] = dir.Path() + "/deadlines";
    PseudoTerminal terminal(RaceCommand({"--race", "4"}), env);
    const auto status = terminal.ReadToEnd(60s);
    ASSERT_TRUE(status.has_value()) << "the race did not end";
    EXPECT_EQ(status->code, 0);
    std::vector<long long> deadlines;
    std::istringstream lines(ReadWholeFile(dir.Path() + "/deadlines"));
    for (long long deadline; lines >> deadline;) {
        // A sleep interrupted by a signal is taken up again to the same deadline.
        if (deadlines.empty() || deadlines.back() != deadline)
            deadlines.push_back(deadline);
    }
    EXPECT_EQ(static_cast<int>(deadlines.size()), RaceTicks(4, 17));
    for (std::size_t i = 1; i < deadlines.size(); ++i)
        ASSERT_GE(deadlines[i] - deadlines[i - 1], 10'000'000LL) << "step " << i;
}

// Once the race is over, every lane stands on its own row, in order, each
// car parked behind the finish bar, the pick's lane marked; no lane reaches
// the terminal's last column, even where the mark is shown two columns wide.
// Guards which row a lane is redrawn on and the column kept free.
TEST(TerminalProgram, EachLaneIsDrawnOnItsOwnRowAndLeavesTheLastColumnFree)
{
    for (const unsigned short columns : {100, 79, 40}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        const PrivateHome home;
        PseudoTerminal terminal(RaceCommand({"--race", "2"}), TerminalEnvironment(home, 21),
                                columns);
        const auto status = terminal.ReadToEnd(60s);
        ASSERT_TRUE(status.has_value()) << "the race did not end";
        EXPECT_EQ(status->code, 0);
        const std::string& out = terminal.Output();
        // The race as drawn, up to the cursor shown again before the board.
        const std::string race = out.substr(0, out.rfind("\x1b[?25h"));
        TerminalScreen screen(columns, {U'◎'});
        screen.Feed(race);
        const bool compact = columns < 68;
        ASSERT_GE(screen.Rows(), 6);
        for (int k = 1; k <= 6; ++k) {
            const std::string row = screen.Row(k - 1);
            SCOPED_TRACE(row);
            const std::string shownName =
                compact ? std::to_string(k) : Decoded(RacerRoster[static_cast<std::size_t>(k - 1)]);
            EXPECT_TRUE(row.starts_with(shownName));
            const std::size_t finish = row.rfind('|');
            ASSERT_NE(finish, std::string::npos);
            EXPECT_EQ(row.substr(finish + 1, 1), std::to_string(k));
            EXPECT_EQ(row.find(Decoded(ChosenRacerMark)) != std::string::npos, k == 2);
        }
        EXPECT_EQ(screen.CursorRow(), 6);
        EXPECT_EQ(screen.CursorColumn(), 0);
        EXPECT_FALSE(screen.DrewInLastColumn());
    }
}

// On the board the chosen car's line, and only it, is in the heading's red.
TEST(TerminalProgram, OnTheBoardOnlyTheChosenCarIsHighlighted)
{
    for (const int racer : {1, 6}) {
        SCOPED_TRACE(racer);
        const PrivateHome home;
        PseudoTerminal terminal(RaceCommand({"--race", std::to_string(racer)}),
                                TerminalEnvironment(home, 23));
        ASSERT_TRUE(terminal.ReadToEnd(60s).has_value());
        const std::vector<std::string> lines = BoardLinesOf(terminal.Output());
        ASSERT_EQ(lines.size(), 8u) << terminal.Output().substr(terminal.Output().size() - 400);
        const std::string chosen = Decoded(ChosenRacerMark) +
                                   Decoded(RacerRoster[static_cast<std::size_t>(racer - 1)]);
        int highlighted = 0;
        for (std::size_t row = 1; row <= 6; ++row) {
            // After the place and the word for the user's car, the mark
            // and the name, all in red.
            if (lines[row].starts_with("\x1b[91m") && lines[row].ends_with(chosen + "\x1b[0m"))
                ++highlighted;
            else
                EXPECT_EQ(lines[row].find('\x1b'), std::string::npos) << lines[row];
        }
        EXPECT_EQ(highlighted, 1);
    }
}

// A terminal that holds its output for a while (Ctrl+S, then Ctrl+Q), or a
// reader that reads nothing for a while: the race waits for it, then goes on
// to its end and its board, with status 0. Each case holds until the program
// is seen waiting on its output.
TEST(TerminalProgram, ATerminalThatHoldsItsOutputGetsTheWholeRace)
{
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "Ctrl+S, Ctrl+Q" : "a reader that reads nothing a while");
        const PrivateHome home;
        PseudoTerminal terminal(RaceCommand({"--race", "3"}), TerminalEnvironment(home, 1));
        ASSERT_TRUE(terminal.ReadUntil(RaceUnderWay, 20s));
        if (typed)
            terminal.HoldOutput();
        EXPECT_TRUE(WaitUntilWaitingOnOutput(terminal.Pid(), 60s))
            << "the program did not wait for the terminal";
        if (typed)
            terminal.ReleaseOutput();
        const auto status = terminal.ReadToEnd(60s);
        ASSERT_TRUE(status.has_value()) << "the race did not end";
        EXPECT_TRUE(status->exited);
        EXPECT_EQ(status->code, 0);
        ExpectWholeRace(terminal.Output());
        const std::vector<std::string> lines = BoardLinesOf(terminal.Output());
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[7], "\x1b[31m" +
                                Decoded(FortuneTable[static_cast<std::size_t>(ChosenPlace(3, 1) - 1)]) +
                                "\x1b[0m");
        const auto modes = terminal.Modes();
        ASSERT_TRUE(modes.has_value());
        EXPECT_TRUE(SameModes(*modes, terminal.ModesAtStart()));
    }
}

// With the terminal's output held for good, an ending signal still ends the
// race, by that signal, and the terminal's modes are put back; Ctrl+C lets
// the output go again, so the cursor is shown too. Also where the terminal
// cannot be opened again (another user's, not the program's own), so that
// the program writes on the shell's own blocking descriptor.
TEST(TerminalProgram, AnEndingSignalEndsTheRaceWhileTheTerminalHoldsItsOutput)
{
    struct Row {
        const char* name;
        int signal;
        bool typed;
        bool foreign;
    };
    for (const Row& row : {Row{"SIGTERM", SIGTERM, false, false}, Row{"SIGHUP", SIGHUP, false, false},
                           Row{"Ctrl+C", SIGINT, true, false},
                           Row{"SIGTERM, another user's terminal", SIGTERM, false, true}}) {
        SCOPED_TRACE(row.name);
        const PrivateHome home;
        TerminalOptions options;
        options.foreignTerminal = row.foreign;
        options.controlling = !row.foreign;
        PseudoTerminal terminal(RaceCommand({"--race", "5"}), TerminalEnvironment(home, 2), options);
        ASSERT_TRUE(terminal.ReadUntil(RaceUnderWay, 20s));
        terminal.HoldOutput();
        ASSERT_TRUE(WaitUntilWaitingOnOutput(terminal.Pid(), 60s))
            << "the program did not wait for the terminal";
        if (row.typed)
            terminal.Type("\x03");
        else
            ::kill(terminal.Pid(), row.signal);
        // A bound for a hang: the clean-up gives up on the terminal within a second.
        const auto status = terminal.ReadToEnd(30s);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_FALSE(status->exited);
        EXPECT_EQ(status->signal, row.signal);
        const auto modes = terminal.Modes();
        ASSERT_TRUE(modes.has_value());
        EXPECT_TRUE(SameModes(*modes, terminal.ModesAtStart()));
        if (row.typed) {
            EXPECT_TRUE(terminal.Output().ends_with("\x1b[0m\x1b[?25h"));
        }
    }
}

// A terminal closed under the race that is not the program's own (its
// output sent to another terminal's device): no hang-up signal comes, and
// the failing write (EIO) ends the race as the hang-up would, by SIGHUP.
// Started under nohup, the hang-up would not end it: the output failed,
// status 1.
TEST(TerminalProgram, AClosedTerminalNotItsOwnEndsTheRaceAsAHangUp)
{
    for (const bool nohup : {false, true}) {
        SCOPED_TRACE(nohup ? "under nohup" : "as started");
        const PrivateHome home;
        TerminalOptions options;
        options.controlling = false;
        if (nohup)
            options.ignoredSignals = {SIGHUP};
        PseudoTerminal terminal(RaceCommand({"--race", "6"}), TerminalEnvironment(home, 9), options);
        ASSERT_TRUE(terminal.ReadUntil(RaceUnderWay, 20s));
        terminal.HangUp();
        const auto status = terminal.ReadToEnd(30s);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        if (nohup) {
            EXPECT_TRUE(status->exited);
            EXPECT_EQ(status->code, 1);
        } else {
            EXPECT_FALSE(status->exited);
            EXPECT_EQ(status->signal, SIGHUP);
        }
    }
}

// Started with the hang-up ignored (nohup), the race keeps it ignored: a
// SIGHUP in the middle of it changes nothing, the board comes, status 0.
TEST(TerminalProgram, AHangUpIgnoredByTheCallerStaysIgnored)
{
    const PrivateHome home;
    TerminalOptions options;
    options.ignoredSignals = {SIGHUP};
    PseudoTerminal terminal(RaceCommand({"--race", "1"}), TerminalEnvironment(home, 4), options);
    ASSERT_TRUE(terminal.ReadUntil(RaceUnderWay, 20s));
    ASSERT_TRUE(terminal.ReadUntil("\x1b[104;97m3", 20s));
    ::kill(terminal.Pid(), SIGHUP);
    const auto status = terminal.ReadToEnd(60s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(status->exited) << "signal " << status->signal;
    EXPECT_EQ(status->code, 0);
    ExpectWholeRace(terminal.Output());
}

// Standard error on a terminal the program cannot open again by its name
// (another user's, as after su), the terminal holding its output, and a line
// due at the exit (the profile cannot be written): SIGTERM still ends the
// program, by its usual exit, instead of waiting in the write until the
// terminal lets its output go.
TEST(TerminalProgram, AHeldTerminalOfAnotherUsersDoesNotHoldTheExit)
{
    const PrivateHome home;
    const std::string locked = home.Path() + "/locked";
    ASSERT_TRUE(std::filesystem::create_directory(locked));
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    Environment env = RaceEnvironment(home, 0);
    env["QT_QPA_PLATFORM"] = "offscreen";
    env["XDG_CONFIG_HOME"] = locked;
    // A runtime folder of the account's own would be one more thing to lend.
    env.erase("XDG_RUNTIME_DIR");
    TerminalOptions options;
    options.foreignTerminal = true;
    PseudoTerminal terminal(RaceCommand({}), env, options);
    ASSERT_TRUE(terminal.Started());
    // From here on SIGTERM goes through the program's exit, which writes
    // the profile.
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!CatchesSignal(terminal.Pid(), SIGTERM) && std::chrono::steady_clock::now() < end) {
        terminal.ReadUntil("\x01", 20ms);  // keeps the terminal read meanwhile
    }
    ASSERT_TRUE(CatchesSignal(terminal.Pid(), SIGTERM)) << terminal.Output();
    terminal.HoldOutput();
    ::kill(terminal.Pid(), SIGTERM);
    // A bound for a hang: the line that does not fit is dropped at once.
    const auto status = terminal.ReadToEnd(30s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(status->exited) << "signal " << status->signal;
    EXPECT_EQ(status->code, 0);
}
