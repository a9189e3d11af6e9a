/*
 * Builds, in memory, the pictures a test compares with a grabbed view, and the matching texts. A
 * text starts as UTF-8 in the Utf8 namespace, chosen by the shared g_texts, and its outer namesake
 * turns it into code page 932 bytes; the byte count then sets the width of its area, and DrawText
 * puts it at that area's corner. Call UseTexts before asking for texts, areas or scenes, as a
 * picture already built keeps its old language. Racers and places count from 1, and one outside 1
 * to 6 throws from at() wherever it indexes an array.
 */
#include "ExpectedView.h"

#include <QString>

#include "platform/CDC.h"
#include "platform/drawing/SurfaceDC.h"
#include "platform/text/ShiftJis.h"

#include "EnglishTexts.h"

namespace ExpectedView {

namespace {

// Car squares are 25 pixels high, so a pitch of 27 leaves two rows of track between lanes: racer
// 3's square starts at 10 + 27 * 2 = 64.
constexpr int LanePitch = 27;
constexpr int FirstCarTop = 10;
constexpr int CellWidth = 8;
constexpr int CellHeight = 16;
constexpr int BoardLeft = 200;
// Shared by the whole process, so a test that switches to English has to switch back, or later
// tests get English texts and areas.
TextSet g_texts = TextSet::Japanese;

bool English() { return g_texts == TextSet::English; }

// Bytes, racer 6's in Japanese, racer 5's in English.
int LongestName() { return English() ? 49 : 36; }

// One byte here is one 8-pixel cell: a full-width character gives two bytes, a half-width kana or
// an ASCII character one.
std::string Cp932(const char* utf8) { return EncodeShiftJis(QString::fromUtf8(utf8)); }

// One 32-bit format for all pictures lets pixels be read and written as plain QRgb values. A file
// that can't be loaded gives a null image.
QImage LoadPicture(const char* name)
{
    return QImage(QString::fromUtf8(TEKRUM_RES_DIR "/") + QString::fromUtf8(name))
        .convertToFormat(QImage::Format_RGB32);
}

// QRgb keeps red in its high colour byte, COLORREF in its lowest, so the channels are repacked:
// 0xFFFF0000 becomes 0x000000FF.
COLORREF ColourRef(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

void DrawText(QImage& image, const std::string& text, int x, int y, QRgb colour)
{
    SurfaceDC dc;
    dc.AttachSurface(&image, nullptr);
    // The track must stay visible between the glyphs; an opaque background would fill the cells
    // and count as ink in InkOver.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ColourRef(colour));
    dc.TextOut(x, y, text.data(), static_cast<int>(text.size()));
    dc.DetachSurface();
}

// Copies all pixels of the picture, its background too, and drops those that fall outside the
// image.
void DrawPicture(QImage& image, const QImage& picture, int x, int y)
{
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px)
            if (image.rect().contains(x + px, y + py))
                image.setPixel(x + px, y + py, picture.pixel(px, py));
}

}  // namespace

QImage Track() { return LoadPicture("track.bmp"); }

QImage Car(int racer)
{
    const std::string name = "car" + std::to_string(racer) + ".bmp";
    return LoadPicture(name.c_str());
}

QRgb BodyColour(int racer)
{
    static constexpr std::array<QRgb, 6> colours = {Red, White, 0xFF0000FF, 0xFF00FF00, Black,
                                                    0xFFFFFF00};
    return colours.at(static_cast<std::size_t>(racer - 1));
}

QRect CarSquare(int racer, int x)
{
    return QRect(x, FirstCarTop + LanePitch * (racer - 1), CarSize, CarSize);
}

void UseTexts(TextSet texts) { g_texts = texts; }

namespace Utf8 {

std::string RacerName(int racer)
{
    if (English())
        return EnglishRacerNames.at(static_cast<std::size_t>(racer - 1));
    static const std::array<const char*, 6> names = {
        "1:ミカ・ケロ",
        "2:ムカエル・シューマイ",
        "3:ミナ・ハックション",
        "4:カフンショウ・ノ・キセツ",
        "5:ダンダン・ニホンゴニ・ナッテキタ",
        "6:モウ・パロディーガ・オモイツカナイ",
    };
    return names.at(static_cast<std::size_t>(racer - 1));
}

std::string Prompt()
{
    if (English())
        return "Which car will come first? It tells your PC's future (?)";
    return "どれが一番になるでしょう 今回のﾊﾟｿｺﾝのこれからが分かります(?)";
}

std::string Fortune(int place)
{
    if (English())
        return EnglishFortunes.at(static_cast<std::size_t>(place - 1));
    static const std::array<const char*, 6> fortunes = {
        "結果：大吉　全然止まらず回線の状態も良いでしょう",
        "結果：中吉　止まらないけどちょっと回線遅いかも",
        "結果：小吉　アプリケーションのひとつくらい止まるかも",
        "結果：吉　青画面を一回くらい見るかも",
        "結果：凶　何回も青画面を見ることになるかも",
        "結果:大凶　ﾏｳｽもｷｰﾎﾞｰﾄﾞも利かなくなってｼｽﾃﾑｽﾋﾟｰｶｰはﾌﾟﾂﾌﾟﾂ言い出す最悪の状況になるでしょう",
    };
    return fortunes.at(static_cast<std::size_t>(place - 1));
}

std::string NoChoiceLine()
{
    if (English())
        return "Result: none  No car chosen  Click a car or press 1 to 6 to choose";
    return "結果：なし　車を選んでいません　ｸﾘｯｸか1から6のｷｰで車を選べます";
}

// Turns placeOf, indexed by racer, into rows indexed by place: if racer 1 came third, placeOf[0]
// is 3 and its name goes to rows[2]. The places must be a permutation of 1 to 6, since a repeated
// place would overwrite one row and leave another blank. A chosen of 0 marks no row and then
// throws at the fortune lookup.
std::string BoardText(const std::array<int, 6>& placeOf, int chosen)
{
    // Each row says its place in words, and the chosen one that it is the
    // user's car, so that a voice that drops the mark still tells it.
    const std::array<std::string, 6> placeWords = {"いちばん", "にばん",  "さんばん",
                                                   "よんばん", "ごばん", "ろくばん"};
    const std::array<std::string, 6> englishPlaceWords = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
    std::array<std::string, 6> rows;
    for (int k = 1; k <= 6; ++k) {
        const auto row = static_cast<std::size_t>(placeOf.at(static_cast<std::size_t>(k - 1)) - 1);
        const std::string chosenWords = English() ? "your car *" : "あなたのくるま ◎";
        rows.at(row) = (English() ? englishPlaceWords : placeWords).at(row) + " " +
                       (k == chosen ? chosenWords : "") + RacerName(k);
    }
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text + Fortune(placeOf.at(static_cast<std::size_t>(chosen - 1)));
}

}  // namespace Utf8

std::string RacerName(int racer) { return Cp932(Utf8::RacerName(racer).c_str()); }

std::string Prompt() { return Cp932(Utf8::Prompt().c_str()); }

// Full-width letters take 12 bytes, so the Japanese heading is 96 pixels wide and the English one
// 48.
std::string Heading() { return English() ? "RESULT" : Cp932("ＲＥＳＵＬＴ"); }

std::string Fortune(int place) { return Cp932(Utf8::Fortune(place).c_str()); }

std::string NoChoiceLine() { return Cp932(Utf8::NoChoiceLine().c_str()); }

QRect TextArea(int x, int y, const std::string& text)
{
    return QRect(x, y, CellWidth * static_cast<int>(text.size()), CellHeight);
}

QRect PromptArea() { return TextArea(250, 85, Prompt()); }

// Starting at x 35 keeps the names clear of the cars, which cover x 0 to 24 at the start; the 2
// sets each name slightly below its car's top edge.
QRect IdleNameArea(int racer)
{
    return TextArea(35, FirstCarTop + 2 + LanePitch * (racer - 1), RacerName(racer));
}

QRect HeadingArea() { return TextArea(BoardLeft, 10, Heading()); }

// Rows touch without overlapping: place 1 covers y 42 to 57 and place 6 covers y 122 to 137, above
// the fortune at 142. The width is that of the longest name in the current language, 288 or 392
// pixels, so a row's area holds whichever racer lands there.
QRect BoardRowArea(int place)
{
    return QRect(BoardLeft, 26 + 16 * place, CellWidth * LongestName(), CellHeight);
}

// The Japanese fortune for place 6 is 89 bytes, 712 pixels: from x 200 it would run past the
// 790-pixel track, from x 30 it ends at 742.
QRect FortuneArea(int place) { return TextArea(place == 6 ? 30 : BoardLeft, 142, Fortune(place)); }

QImage IdleScene()
{
    QImage image = Track();
    for (int k = 1; k <= 6; ++k)
        DrawPicture(image, Car(k), 0, CarSquare(k, 0).y());
    DrawText(image, Prompt(), PromptArea().x(), PromptArea().y(), Black);
    for (int k = 1; k <= 6; ++k)
        DrawText(image, RacerName(k), IdleNameArea(k).x(), IdleNameArea(k).y(), Red);
    return image;
}

QImage ResultBoard(const std::array<int, 6>& placeOf, int chosen)
{
    QImage image = Track();
    DrawText(image, Heading(), HeadingArea().x(), HeadingArea().y(), Red);
    for (int k = 1; k <= 6; ++k) {
        // Looping over racers but placing by finish puts the names in finishing order without a
        // sort.
        const QRect row = BoardRowArea(placeOf.at(static_cast<std::size_t>(k - 1)));
        DrawText(image, RacerName(k), row.x(), row.y(), k == chosen ? Red : Black);
    }
    const int place = placeOf.at(static_cast<std::size_t>(chosen - 1));
    DrawText(image, Fortune(place), FortuneArea(place).x(), FortuneArea(place).y(), DarkRed);
    return image;
}

QImage TrackWithText(const std::string& text, int x, int y, QRgb colour)
{
    QImage image = Track();
    DrawText(image, text, x, y, colour);
    return image;
}

Ink InkOver(const QImage& image, const QImage& under, const QRect& area)
{
    Ink ink;
    // Clipping to both images keeps pixel() within bounds; an area wholly outside gives an empty
    // rectangle, and so no ink.
    const QRect inside = area & image.rect() & under.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Forcing alpha to 0xFF on both sides leaves only the colour to compare, and makes the
            // collected colours equal to opaque constants such as Red.
            const QRgb c = image.pixel(x, y) | 0xFF000000;
            if (c != (under.pixel(x, y) | 0xFF000000)) {
                ++ink.pixels;
                ink.colours.insert(c);
            }
        }
    return ink;
}

}  // namespace ExpectedView
