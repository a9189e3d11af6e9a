#include "ExpectedBoard.h"

#include <QString>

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
