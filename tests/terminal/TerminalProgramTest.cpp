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

// In the C locale the texts have no form: one line says so, nothing else.
TEST(TerminalProgram, ALocaleWithoutJapaneseIsToldSoInOneLine)
{
    const PrivateHome home;
    Environment env = RaceEnvironment(home, 0);
    env["LANG"] = "C";
    const PipeRun run = RunOnPipes({"--race", "1"}, env);
    EXPECT_EQ(run.status.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("cannot show"), std::string::npos) << run.err;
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
// the terminal's modes as they were.
TEST(TerminalProgram, InterruptedOrHungUpItRestoresTheTerminalAndEndsByTheSignal)
{
    struct Row {
        const char* name;
        int signal;
        bool typed;  // Ctrl+C typed on the terminal, else the signal sent
    };
    for (const Row& row : {Row{"Ctrl+C", SIGINT, true}, Row{"SIGHUP", SIGHUP, false},
                           Row{"SIGTERM", SIGTERM, false}}) {
        SCOPED_TRACE(row.name);
        const PrivateHome home;
        PseudoTerminal terminal(RaceCommand({"--race", "2"}), TerminalEnvironment(home, 5));
        ASSERT_TRUE(terminal.Started());
        ASSERT_TRUE(terminal.ReadUntil(RaceUnderWay, 20s));
        ASSERT_TRUE(terminal.ReadUntil("\x1b[104;97m3", 20s));
        if (row.typed)
            terminal.Type("\x03");
        else
            ::kill(terminal.Pid(), row.signal);
        const auto status = terminal.ReadToEnd(20s);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_FALSE(status->exited);
        EXPECT_EQ(status->signal, row.signal);
        const std::string& out = terminal.Output();
        EXPECT_TRUE(out.ends_with("\x1b[0m\x1b[?25h")) << out.substr(out.size() - 40);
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
