#include "terminal/LaneDrawing.h"

#include <algorithm>

#include "race/Race.h"

namespace {

// Where the name, the bars and the mark go besides the track: a space after
// the name, two bars, the parking cell behind the finish, a space, and two
// columns for the mark, which some terminals show wide.
constexpr int FixedColumns = 7;
constexpr int LongestTrack = 120;
constexpr int ShortestWideTrack = 24;
constexpr int ShortestTrack = 4;

// The cars' body colours, the standard colours their pictures are painted
// in, as background, with a digit that shows on it.
constexpr const char* CarColour[RacerCount] = {
    "\x1b[101;97m",  // red
    "\x1b[107;30m",  // white
    "\x1b[104;97m",  // blue
    "\x1b[102;30m",  // green
    "\x1b[40;97m",   // black
    "\x1b[103;30m",  // yellow
};
constexpr const char* ChosenName = "\x1b[91m";
constexpr const char* Plain = "\x1b[0m";

}  // namespace

LaneLayout LayoutForColumns(int terminalColumns, const LaneTexts& texts)
{
    const int usable = terminalColumns - 1;
    const int longestName = *std::max_element(texts.nameColumns.begin(), texts.nameColumns.end());
    LaneLayout layout;
    if (usable - longestName - FixedColumns >= ShortestWideTrack) {
        layout.nameColumns = longestName;
        layout.trackColumns = std::min(usable - longestName - FixedColumns, LongestTrack);
        return layout;
    }
    layout.compact = true;
    layout.nameColumns = 1;
    layout.trackColumns = std::clamp(usable - 1 - FixedColumns, ShortestTrack, LongestTrack);
    return layout;
}

int LaneWidth(const LaneLayout& layout)
{
    return layout.nameColumns + layout.trackColumns + FixedColumns;
}

std::string DrawLane(const RaceState& race, int racer, const LaneTexts& texts,
                     const LaneLayout& layout, bool colour)
{
    const auto index = static_cast<std::size_t>(racer - 1);
    const RacerState& state = race.racers[index];
    const bool chosen = race.chosenRacer == racer;
    const char digit = static_cast<char>('0' + racer);
    std::string car;
    if (colour)
        car = std::string(CarColour[index]) + digit + Plain;
    else
        car = digit;

    std::string line;
    if (colour && chosen)
        line += ChosenName;
    if (layout.compact) {
        line += digit;
    } else {
        line += texts.names[index];
        line.append(static_cast<std::size_t>(layout.nameColumns - texts.nameColumns[index]), ' ');
    }
    if (colour && chosen)
        line += Plain;
    line += " |";

    // A finished racer is parked off the track in the race; here it waits
    // behind the finish bar.
    const bool finished = state.place != 0;
    int carColumn = -1;
    if (!finished) {
        const float position = std::clamp(state.position, 0.0f, RaceRules::FinishLine);
        carColumn = static_cast<int>(position * static_cast<float>(layout.trackColumns - 1) /
                                     RaceRules::FinishLine);
    }
    for (int column = 0; column < layout.trackColumns; ++column) {
        if (column == carColumn)
            line += car;
        else
            line += '.';
    }
    line += '|';
    line += finished ? car : std::string(" ");
    if (chosen) {
        line += ' ';
        line += texts.mark;
    }
    return line;
}
