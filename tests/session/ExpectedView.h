#pragma once

// What the view should show, put together from the program's pictures and
// texts at the places the program's own design fixes for them, in view
// pixels. Nothing here comes from the scene code the program draws with.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QRgb>

#include <array>
#include <set>
#include <string>

#include "tests/support/DifferingPixels.h"
#include "tests/support/SceneColours.h"

namespace ExpectedView {

inline constexpr int TrackWidth = 790;
inline constexpr int TrackHeight = 180;
inline constexpr int CarSize = 25;
// The window's size outside, frame included, where the frame leaves the view
// the whole track.
inline constexpr QSize DesignOuterSize(800, 230);

using namespace SceneColours;

// The track picture and racer k's car, as the resources hold them.
QImage Track();
QImage Car(int racer);
// The car's body colour, racer 1 to 6: red, white, blue, green, black, yellow.
QRgb BodyColour(int racer);
// Racer k's car square with its left edge at x.
QRect CarSquare(int racer, int x);

// Which of the program's two sets of texts the functions below give: its own
// Japanese (at first) or its English translation, as a user of that language
// reads them. Each set is this file's own copy.
enum class TextSet { Japanese, English };
void UseTexts(TextSet texts);

// The texts, in the program's code page.
std::string RacerName(int racer);
std::string Prompt();
std::string Heading();
std::string Fortune(int place);
// In the fortune's place when no car was chosen.
std::string NoChoiceLine();
// The same texts as the accessibility interface gives them, in UTF-8.
namespace Utf8 {
std::string RacerName(int racer);
std::string Prompt();
std::string Fortune(int place);
std::string NoChoiceLine();
// The board as a screen reader should read it: the rows from the top, the
// chosen name marked, then the fortune of the chosen racer's place
// (placeOf[k-1] is racer k's place).
std::string BoardText(const std::array<int, 6>& placeOf, int chosen);
}  // namespace Utf8

// The cells a text of n bytes takes with its first cell at (x, y): one
// 8 x 16 cell a byte.
QRect TextArea(int x, int y, const std::string& text);
QRect PromptArea();
QRect IdleNameArea(int racer);
QRect HeadingArea();
// The board row of place 1 to 6, as wide as the longest name.
QRect BoardRowArea(int place);
QRect FortuneArea(int place);

// Before any race and on every repaint: track, the cars at the start, the
// prompt and the names.
QImage IdleScene();
// What the race's last tick leaves: the empty track and the board. placeOf[k-1]
// is racer k's place; chosen is 1 to 6.
QImage ResultBoard(const std::array<int, 6>& placeOf, int chosen);
// The track with one text drawn over it in colour, as the board or the idle
// scene draws it.
QImage TrackWithText(const std::string& text, int x, int y, QRgb colour);

// What is drawn over the picture under in area: how many pixels differ from
// it, and in which colours.
struct Ink {
    int pixels = 0;
    std::set<QRgb> colours;
};
Ink InkOver(const QImage& image, const QImage& under, const QRect& area);

}  // namespace ExpectedView
