/*
 * LoadBoardWords fetches the words that BoardRowReading later joins with the translated mark and
 * name into one row.
 */
#include "scene/BoardWords.h"

#include "platform/ResourceLookup.h"
#include "platform/Translation.h"
#include "race/Roster.h"
#include "res/resource.h"
#include "scene/ViewReading.h"

namespace {

void AddWord(std::string& row, std::string_view word)
{
    // An empty word adds no space either, so the row never starts with a stray blank.
    if (word.empty())
        return;
    row += word;
    row += ' ';
}

}  // namespace

std::string BoardRowReading(const BoardWords& words, int place, int racer, bool chosen)
{
    std::string row;
    if (place >= 1 && place <= RacerCount)
        AddWord(row, words.places[static_cast<std::size_t>(place - 1)]);
    if (chosen) {
        AddWord(row, words.yourCar);
        // No space follows the mark; the name comes directly after it.
        row += TranslateText(ChosenRacerMark);
    }
    if (racer >= 1 && racer <= RacerCount)
        row += TranslateText(RacerRoster[static_cast<std::size_t>(racer - 1)]);
    return row;
}

BoardWords LoadBoardWords()
{
    BoardWords words;
    // The ids must stay consecutive: place 3 loads 139 + 2 = 141 into places[2].
    for (int place = 1; place <= RacerCount; ++place)
        LoadResourceString(IDS_BOARD_PLACE_1 + static_cast<UINT>(place - 1),
                           words.places[static_cast<std::size_t>(place - 1)]);
    LoadResourceString(IDS_BOARD_YOUR_CAR, words.yourCar);
    return words;
}
