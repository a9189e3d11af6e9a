#include "terminal/TerminalBoard.h"

#include "platform/Translation.h"
#include "race/ResultSelection.h"
#include "race/Roster.h"
#include "scene/ResultBoard.h"
#include "scene/ViewReading.h"

TerminalBoard BoardOfRace(const RaceState& race)
{
    const ResultSelection result = SelectResult(race);
    TerminalBoard board;
    board.heading = TranslateText(ResultHeading);
    for (const ResultSelection::Row& row : result.rows) {
        if (row.place < 1 || row.place > RacerCount)
            continue;
        TerminalBoard::Row& line = board.rows[static_cast<std::size_t>(row.place - 1)];
        line.chosen = row.highlighted;
        if (row.highlighted)
            line.text = TranslateText(ChosenRacerMark);
        line.text += TranslateText(RacerRoster[static_cast<std::size_t>(row.racer - 1)]);
    }
    board.fortune = TranslateText(result.fortune);
    return board;
}
