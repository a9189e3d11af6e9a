#include "ExpectedBoard.h"

#include <QString>

#include "platform/ShiftJis.h"
#include "race/Race.h"
#include "scene/ViewReading.h"

namespace {

RaceState RaceFor(int racer, std::uint32_t second)
{
    RaceState race;
    RaceRandom random;
    // The middle of lane k's start square, where the window's key k clicks.
    StartClick(race, random, 12, 24 + 27 * (racer - 1), second);
    while (!Tick(race, random)) {
    }
    return race;
}

}  // namespace

std::string ExpectedBoard(int racer, std::uint32_t second)
{
    const ViewReading reading = ReadResultBoard(RaceFor(racer, second));
    return DecodeShiftJis(reading.name + "\n" + reading.description + "\n").toStdString();
}

int ChosenPlace(int racer, std::uint32_t second)
{
    return RaceFor(racer, second).racers[static_cast<std::size_t>(racer - 1)].place;
}
