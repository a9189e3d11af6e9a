#include "ExpectedBoard.h"

#include <QString>

#include "EnglishTexts.h"
#include "platform/ResourceLookup.h"
#include "platform/text/ShiftJis.h"
#include "race/Race.h"
#include "res/ResourceTables.h"
#include "scene/ViewReading.h"
#include "terminal/TerminalBoard.h"

namespace {

// The program's tables, as the program hands them over when it starts: the
// race here reads its keys line and its board's words from them, as the
// program's own does.
[[maybe_unused]] const bool TablesSet = [] {
    AfxSetResourceTables(ProgramResourceTables());
    return true;
}();

RaceState RaceFor(int racer, std::uint32_t second, int* ticks = nullptr)
{
    RaceState race;
    RaceRandom random;
    // The middle of lane k's start square, where the window's key k clicks.
    StartClick(race, random, 12, 24 + 27 * (racer - 1), second);
    int steps = 1;
    while (!Tick(race, random))
        ++steps;
    if (ticks)
        *ticks = steps;
    return race;
}

}  // namespace

std::string ExpectedBoard(int racer, std::uint32_t second)
{
    // A car is always chosen here.
    const ViewReading reading = ReadResultBoard(RaceFor(racer, second), {}, LoadBoardWords());
    return DecodeShiftJis(reading.name + "\n" + reading.description + "\n").toStdString();
}

std::string ExpectedEnglishBoard(int racer, std::uint32_t second)
{
    const RaceState race = RaceFor(racer, second);
    std::string rows[6];
    for (int k = 1; k <= 6; ++k) {
        const int place = race.racers[static_cast<std::size_t>(k - 1)].place;
        static const char* const placeWords[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
        rows[place - 1] = std::string(placeWords[place - 1]) + " " +
                          (k == racer ? "your car *" : "") + EnglishRacerNames.at(static_cast<std::size_t>(k - 1));
    }
    std::string board = "RESULT\n";
    for (const std::string& row : rows)
        board += row + "\n";
    return board + EnglishFortunes.at(static_cast<std::size_t>(ChosenPlace(racer, second) - 1)) + "\n";
}

int ChosenPlace(int racer, std::uint32_t second)
{
    return RaceFor(racer, second).racers[static_cast<std::size_t>(racer - 1)].place;
}

int RaceTicks(int racer, std::uint32_t second)
{
    int ticks = 0;
    RaceFor(racer, second, &ticks);
    return ticks;
}
