#include "terminal/TerminalBoard.h"

#include "platform/Translation.h"
#include "race/ResultSelection.h"
#include "platform/ResourceLookup.h"
#include "res/resource.h"
#include "scene/ResultBoard.h"

TerminalBoard BoardOfRace(const RaceState& race, const BoardWords& words)
{
    const ResultSelection result = SelectResult(race);
    TerminalBoard board;
    board.heading = TranslateText(ResultHeading);
    for (const ResultSelection::Row& row : result.rows) {
        if (row.place < 1 || row.place > RacerCount)
            continue;
        TerminalBoard::Row& line = board.rows[static_cast<std::size_t>(row.place - 1)];
        line.chosen = row.highlighted;
        line.text = BoardRowReading(words, row.place, row.racer, row.highlighted);
    }
    board.fortune = TranslateText(result.fortune);
    return board;
}

BoardWords LoadBoardWords()
{
    BoardWords words;
    for (int place = 1; place <= RacerCount; ++place)
        LoadResourceString(IDS_BOARD_PLACE_1 + static_cast<UINT>(place - 1),
                           words.places[static_cast<std::size_t>(place - 1)]);
    LoadResourceString(IDS_BOARD_YOUR_CAR, words.yourCar);
    return words;
}
