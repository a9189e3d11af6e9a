/*
 * Turns a race's selected result into board lines, filed by finishing place whatever order the
 * selection lists them in.
 */
#include "terminal/TerminalBoard.h"

#include "platform/Translation.h"
#include "race/ResultSelection.h"
#include "scene/ResultBoard.h"

TerminalBoard BoardOfRace(const RaceState& race, const BoardWords& words)
{
    const ResultSelection result = SelectResult(race);
    TerminalBoard board;
    board.heading = TranslateText(ResultHeading);
    for (const ResultSelection::Row& row : result.rows) {
        // A place outside 1 to RacerCount would index past the array, so its row is skipped.
        if (row.place < 1 || row.place > RacerCount)
            continue;
        TerminalBoard::Row& line = board.rows[static_cast<std::size_t>(row.place - 1)];
        line.chosen = row.highlighted;
        line.text = BoardRowReading(words, row.place, row.racer, row.highlighted);
    }
    board.fortune = TranslateText(result.fortune);
    return board;
}
