// Written in UTF-8; the build stores the mark as CP932 bytes.
#include "scene/ViewReading.h"

#include <array>

#include "platform/Translation.h"
#include "race/ResultSelection.h"
#include "race/Roster.h"
#include "scene/ResultBoard.h"

// The betting sheet's mark for the pick.
const std::string_view ChosenRacerMark = "◎";

namespace {

// The separator goes before a line, and only once there is text, so the description does not begin
// with a line break on account of its first line.
void AddLine(std::string& text, std::string_view line)
{
    if (!text.empty())
        text += '\n';
    text += line;
}

}  // namespace

ViewReading ReadIdleScene(std::string_view keysLine)
{
    ViewReading reading;
    reading.name = TranslateText(PromptText);
    for (std::string_view name : RacerRoster)
        AddLine(reading.description, TranslateText(name));
    AddLine(reading.description, keysLine);
    return reading;
}

ViewReading ReadRace(const RaceState& race)
{
    ViewReading reading;
    reading.busy = true;
    // Keeps a chosenRacer of 0 from indexing before the roster.
    if (race.chosenRacer >= 1 && race.chosenRacer <= RacerCount)
        reading.name = TranslateText(RacerRoster[static_cast<std::size_t>(race.chosenRacer - 1)]);
    return reading;
}

ViewReading ReadResultBoard(const RaceState& race, std::string_view noChoiceLine,
                            const BoardWords& words)
{
    const ResultSelection result = SelectResult(race);
    ViewReading reading;
    reading.name = TranslateText(ResultHeading);

    // The board's rows from the top: row p holds the racer of place p.
    std::array<std::string, RacerCount> rows;
    // Storing by place does the sorting: racer 5 in place 1 goes to rows[0] and is read first. If
    // two racers shared a place, the later one would replace the earlier.
    for (const ResultSelection::Row& row : result.rows) {
        // A racer with place 0 has no slot and is left out.
        if (row.place < 1 || row.place > RacerCount)
            continue;
        rows[static_cast<std::size_t>(row.place - 1)] =
            BoardRowReading(words, row.place, row.racer, row.highlighted);
    }
    for (const std::string& line : rows)
        AddLine(reading.description, line);
    // The same choice as in DrawResultBoard; change both together, or the spoken line will differ
    // from the drawn one.
    const std::string_view fortune =
        result.fortune.empty() ? noChoiceLine : TranslateText(result.fortune);
    // An empty line would leave a lone line break at the end.
    if (!fortune.empty())
        AddLine(reading.description, fortune);
    return reading;
}
