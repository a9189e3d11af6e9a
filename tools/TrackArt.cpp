/*
 * Paints the race track into an indexed image from fixed coordinates. Verges, kerbs and asphalt
 * are full-width bands that together cover rows 0 to 179 without gap or overlap; the start line,
 * the chequered finish band and the word GOAL then go onto the asphalt. A coordinate outside the
 * image makes Set throw.
 */
#include "tools/TrackArt.h"

#include "tools/Palettes.h"

#include <array>
#include <string_view>

namespace {

constexpr int TrackWidth = 790;
constexpr int TrackHeight = 180;
constexpr int LastX = TrackWidth - 1;

// The blocks are not all of one length (red ones run 20 to 23 pixels), so the
// starts are listed rather than computed.
constexpr std::array<int, 18> WhiteBlockStarts = {
    0, 44, 90, 134, 180, 224, 270, 314, 357, 401, 447, 491, 537, 581, 627, 671, 717, 761};
// Paired by index with the white starts: white[i] < red[i] < white[i + 1] must hold, and both
// lists need the same length, since DrawKerb counts by the white one.
constexpr std::array<int, 18> RedBlockStarts = {
    23, 67, 113, 157, 203, 247, 293, 337, 380, 424, 470, 514, 560, 604, 650, 694, 740, 784};

constexpr int FinishLeft = 750;
constexpr int FinishRight = 764;
constexpr int FinishTop = 9;
constexpr int FinishBottom = 171;
constexpr int CellWidth = 3;
constexpr int CellHeight = 4;

// Upright letters, 14 rows tall; on the track they are turned a quarter turn
// clockwise, their tops toward the right edge, so the word reads downwards.
constexpr std::array<std::string_view, 14> LetterG = {
    "....######...",
    "..##########.",
    ".###......###",
    "##.........##",
    "##...........",
    "##...........",
    "##...........",
    "##.....######",
    "##.....######",
    "##.........##",
    "##.........##",
    ".###......###",
    "..##########.",
    "....######...",
};
constexpr std::array<std::string_view, 14> LetterO = {
    "....#####....",
    "..#########..",
    ".###.....###.",
    "##.........##",
    "##.........##",
    "##.........##",
    "##.........##",
    "##.........##",
    "##.........##",
    "##.........##",
    "##.........##",
    ".###.....###.",
    "..#########..",
    "....#####....",
};
constexpr std::array<std::string_view, 14> LetterA = {
    ".....###.....",
    ".....###.....",
    "....##.##....",
    "....##.##....",
    "...##...##...",
    "...##...##...",
    "..##.....##..",
    "..##.....##..",
    "..#########..",
    ".###########.",
    ".##.......##.",
    ".##.......##.",
    "##.........##",
    "##.........##",
};
constexpr std::array<std::string_view, 14> LetterL = {
    "##........",
    "##........",
    "##........",
    "##........",
    "##........",
    "##........",
    "##........",
    "##........",
    "##........",
    "##........",
    "##........",
    "##........",
    "##########",
    "##########",
};

constexpr int GoalBaseX = 773; // the letters' feet
constexpr int GoalTopX = 786;  // the letters' heads

struct PlacedLetter {
    const std::array<std::string_view, 14>* rows;
    int top; // first row of the track the letter covers
};
// The letters must not run into each other: G is 13 wide and covers rows 61 to 73, and O starts at
// 76.
constexpr std::array<PlacedLetter, 4> Goal = {{
    {&LetterG, 61},
    {&LetterO, 76},
    {&LetterA, 92},
    {&LetterL, 107},
}};

void DrawVerges(IndexedImage& track)
{
    track.Fill(0, 0, LastX, 6, TrackColour::Green);
    track.Fill(0, 174, LastX, TrackHeight - 1, TrackColour::Green);
}

void DrawKerb(IndexedImage& track, int top)
{
    for (std::size_t i = 0; i < WhiteBlockStarts.size(); ++i) {
        // A red block ends just before the next white one, so the first runs from 23 to 43; the
        // last is cut off by the picture's edge, from 784 to 789.
        const int redEnd = i + 1 < WhiteBlockStarts.size() ? WhiteBlockStarts[i + 1] - 1 : LastX;
        track.Fill(WhiteBlockStarts[i], top, RedBlockStarts[i] - 1, top + 1, TrackColour::White);
        track.Fill(RedBlockStarts[i], top, redEnd, top + 1, TrackColour::Red);
    }
}

void DrawAsphalt(IndexedImage& track)
{
    track.Fill(0, 9, LastX, 171, TrackColour::Grey);
}

void DrawStartLine(IndexedImage& track)
{
    track.Fill(27, 11, 27, 170, TrackColour::Black);
}

void DrawFinishBand(IndexedImage& track)
{
    for (int y = FinishTop; y <= FinishBottom; ++y) {
        for (int x = FinishLeft; x <= FinishRight; ++x) {
            // An even sum is black: (750, 9) gives 0 + 0, black; (753, 9) gives 1 + 0, white;
            // (753, 13) gives 1 + 1, black again.
            const int cell = (x - FinishLeft) / CellWidth + (y - FinishTop) / CellHeight;
            track.Set(x, y, cell % 2 == 0 ? TrackColour::Black : TrackColour::White);
        }
    }
}

void DrawGoal(IndexedImage& track)
{
    for (const PlacedLetter& letter : Goal) {
        for (int v = 0; v < static_cast<int>(letter.rows->size()); ++v) {
            const std::string_view row = (*letter.rows)[static_cast<std::size_t>(v)];
            for (int u = 0; u < static_cast<int>(row.size()); ++u) {
                // The quarter turn: row v counts leftwards from column 786 and column u counts
                // downwards from the top, so L's foot, v = 12 and 13, lands in columns 774 and
                // 773. Dots are skipped and leave the asphalt showing.
                if (row[static_cast<std::size_t>(u)] == '#')
                    track.Set(GoalTopX - v, letter.top + u, TrackColour::Red);
            }
        }
    }
    // GoalBaseX takes no part in the drawing; it lets the compiler check that columns 773 to 786
    // match the letters' height.
    static_assert(GoalTopX - GoalBaseX + 1 == 14, "the letters are 14 rows tall");
}

}

IndexedImage DrawTrack()
{
    IndexedImage track(TrackWidth, TrackHeight);
    // Later regions paint over earlier ones.
    DrawVerges(track);
    DrawKerb(track, 7);
    DrawAsphalt(track);
    DrawKerb(track, 172);
    // The marks from here on lie on the asphalt and would vanish if it were painted after them.
    DrawStartLine(track);
    DrawFinishBand(track);
    DrawGoal(track);
    return track;
}
