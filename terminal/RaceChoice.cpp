#include "terminal/RaceChoice.h"

#include <cstring>

#include "race/Race.h"

namespace {

int RacerOfWord(const char* word)
{
    if (!word || word[0] < '1' || word[0] > '6' || word[1] != '\0')
        return 0;
    return word[0] - '0';
}

}  // namespace

int RaceChoiceFromArguments(int argc, char** argv, int at)
{
    if (at < 1 || at >= argc || !argv[at])
        return 0;
    const char* word = argv[at];
    if (std::strncmp(word, "--race=", 7) == 0)
        return RacerOfWord(word + 7);
    return at + 1 < argc ? RacerOfWord(argv[at + 1]) : 0;
}

void StartRaceWith(RaceState& race, RaceRandom& random, int racer, std::uint32_t seed)
{
    using namespace RaceRules;
    // The point the window's key k stands for, so that a second gives the
    // same race here as there.
    const int x = StartStripRight / 2;
    const int y = (LaneClickTop + LaneClickBottom) / 2 + LanePitch * (racer - 1);
    StartClick(race, random, x, y, seed);
}
