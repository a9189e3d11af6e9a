#include <gtest/gtest.h>

#include "tests/tools/DibReader.h"

#include <QImage>

#include <array>
#include <set>

namespace {

constexpr int Black = 0;
constexpr int Green = 28;
constexpr int Grey = 146;
constexpr int Red = 224;
constexpr int White = 255;

constexpr std::array<int, 18> WhiteStarts = {
    0, 44, 90, 134, 180, 224, 270, 314, 357, 401, 447, 491, 537, 581, 627, 671, 717, 761};
constexpr std::array<int, 18> RedStarts = {
    23, 67, 113, 157, 203, 247, 293, 337, 380, 424, 470, 514, 560, 604, 650, 694, 740, 784};

struct Box {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr Box StartLine = {27, 11, 27, 170};
constexpr Box FinishBand = {750, 9, 764, 171};
constexpr Box GoalBox = {773, 61, 786, 116};

struct Letter {
    char name;
    int top, bottom;
};
constexpr std::array<Letter, 4> GoalLetters = {{{'G', 61, 73}, {'O', 76, 88}, {'A', 92, 104}, {'L', 107, 116}}};

class TrackPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_bytes = ReadCommittedFile("track.bmp");
        s_file = ReadBmp(s_bytes);
    }
    static int At(int x, int y) { return s_file.image.At(x, y); }
    static bool IsKerbRow(int y) { return y == 7 || y == 8 || y == 172 || y == 173; }

    static QByteArray s_bytes;
    static BmpFile s_file;
};
QByteArray TrackPicture::s_bytes;
BmpFile TrackPicture::s_file;

// The colour of column x in a kerb, from the listed block starts alone.
int KerbColour(int x)
{
    int colour = White;
    for (std::size_t i = 0; i < WhiteStarts.size(); ++i) {
        if (x >= WhiteStarts[i])
            colour = White;
        if (x >= RedStarts[i])
            colour = Red;
    }
    return colour;
}

}

// Guards the stored form that the loader and every screen depth rely on.
TEST_F(TrackPicture, IsAnUncompressedBottomUpEightBitPictureOf790By180)
{
    EXPECT_EQ(s_file.magic, QByteArray("BM"));
    EXPECT_EQ(s_file.fileSize, static_cast<std::uint32_t>(s_bytes.size()));
    EXPECT_EQ(s_file.pixelOffset, 14u + 40u + 256u * 4u);
    const DibImage& dib = s_file.image;
    EXPECT_EQ(dib.headerSize, 40u);
    EXPECT_EQ(dib.width, 790);
    EXPECT_EQ(dib.storedHeight, 180);
    EXPECT_EQ(dib.planes, 1);
    EXPECT_EQ(dib.bitCount, 8);
    EXPECT_EQ(dib.compression, 0u);
    EXPECT_EQ(dib.palette.size(), 256u);
    // Rows of 790 bytes are padded to 792.
    EXPECT_EQ(s_file.pixelOffset + 792u * 180u, static_cast<std::uint32_t>(s_bytes.size()));
}

// Guards the level tables, including the top level 255 rather than 224.
TEST_F(TrackPicture, PaletteEntryIHoldsRedGreenAndBlueLevelsOfI)
{
    const int redGreen[8] = {0, 32, 64, 96, 128, 160, 192, 255};
    const int blue[4] = {0, 64, 128, 255};
    for (int i = 0; i < 256; ++i) {
        const QRgb c = s_file.image.palette[static_cast<std::size_t>(i)];
        EXPECT_EQ(qRed(c), redGreen[i / 32]) << "entry " << i;
        EXPECT_EQ(qGreen(c), redGreen[(i / 4) % 8]) << "entry " << i;
        EXPECT_EQ(qBlue(c), blue[i % 4]) << "entry " << i;
    }
    EXPECT_EQ(s_file.image.palette[Black], qRgb(0, 0, 0));
    EXPECT_EQ(s_file.image.palette[Green], qRgb(0, 255, 0));
    EXPECT_EQ(s_file.image.palette[Grey], qRgb(128, 128, 128));
    EXPECT_EQ(s_file.image.palette[Red], qRgb(255, 0, 0));
    EXPECT_EQ(s_file.image.palette[White], qRgb(255, 255, 255));
}

// Guards the reader of these tests as much as the file: Qt must see the same
// picture, the right way up.
TEST_F(TrackPicture, QtDecodesTheSameIndicesAndColours)
{
    QImage image;
    ASSERT_TRUE(image.loadFromData(s_bytes, "BMP"));
    ASSERT_EQ(image.size(), QSize(790, 180));
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 790; ++x)
            ASSERT_EQ(image.pixel(x, y), s_file.image.Colour(x, y)) << x << "," << y;
}

TEST_F(TrackPicture, UsesOnlyTheFiveColours)
{
    std::set<int> used;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 790; ++x)
            used.insert(At(x, y));
    EXPECT_EQ(used, (std::set<int>{Black, Green, Grey, Red, White}));
}

// Guards the verge rows: green exactly on rows 0-6 and 174-179, nowhere else.
TEST_F(TrackPicture, VergesAreGreenAndGreenIsOnlyInTheVerges)
{
    for (int y = 0; y < 180; ++y) {
        const bool verge = y <= 6 || y >= 174;
        for (int x = 0; x < 790; ++x)
            ASSERT_EQ(At(x, y) == Green, verge) << x << "," << y;
    }
}

// Guards every block edge of both kerbs, including the last red block that
// the picture's edge cuts after 6 pixels.
TEST_F(TrackPicture, KerbBlocksStartAtTheListedColumnsInBothKerbs)
{
    for (int y : {7, 8, 172, 173})
        for (int x = 0; x < 790; ++x)
            ASSERT_EQ(At(x, y), KerbColour(x)) << x << "," << y;
    for (int start : WhiteStarts) {
        EXPECT_EQ(At(start, 7), White) << start;
        if (start > 0) {
            EXPECT_EQ(At(start - 1, 172), Red) << start;
        }
    }
    for (int start : RedStarts) {
        EXPECT_EQ(At(start, 8), Red) << start;
        EXPECT_EQ(At(start - 1, 173), White) << start;
    }
    EXPECT_EQ(At(789, 7), Red);
}

// Guards the line's ends: it starts two rows into the asphalt and stops two
// rows short of the lower kerb.
TEST_F(TrackPicture, StartLineIsOneBlackColumnAtX27FromRow11To170)
{
    for (int y = 9; y <= 171; ++y) {
        EXPECT_EQ(At(27, y) == Black, y >= 11 && y <= 170) << "row " << y;
        EXPECT_EQ(At(26, y), Grey) << "row " << y;
        EXPECT_EQ(At(28, y), Grey) << "row " << y;
    }
    EXPECT_EQ(At(27, 10), Grey);
    EXPECT_EQ(At(27, 11), Black);
    EXPECT_EQ(At(27, 170), Black);
    EXPECT_EQ(At(27, 171), Grey);
}

// Guards each cell of the chessboard, the black cell in the top-left corner
// and the last row of cells, cut to 3 pixels by the kerb.
TEST_F(TrackPicture, FinishBandIsAChessboardOfThreeByFourCellsFromRow9)
{
    for (int row = 0; row <= 40; ++row) {
        for (int column = 0; column < 5; ++column) {
            const int expected = (row + column) % 2 == 0 ? Black : White;
            const int left = 750 + 3 * column;
            const int top = 9 + 4 * row;
            const int bottom = row == 40 ? 171 : top + 3;
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= left + 2; ++x)
                    ASSERT_EQ(At(x, y), expected) << "cell " << column << "," << row << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(At(750, 9), Black);
    EXPECT_EQ(At(752, 12), Black);
    EXPECT_EQ(At(753, 9), White);
    EXPECT_EQ(At(750, 13), White);
    EXPECT_EQ(At(750, 169), Black); // row 40, column 0
    for (int y = 9; y <= 171; ++y) {
        EXPECT_EQ(At(749, y), Grey) << "row " << y;
        EXPECT_EQ(At(765, y), Grey) << "row " << y;
    }
    for (int x = 750; x <= 764; ++x) {
        EXPECT_EQ(KerbColour(x), At(x, 8)) << "column " << x;
        EXPECT_EQ(KerbColour(x), At(x, 172)) << "column " << x;
    }
}

// Guards against stray marks: the asphalt rows are plain grey outside the
// start line, the finish band and the letters.
TEST_F(TrackPicture, AsphaltIsGreyEverywhereElse)
{
    for (int y = 9; y <= 171; ++y) {
        for (int x = 0; x < 790; ++x) {
            if (StartLine.Contains(x, y) || FinishBand.Contains(x, y))
                continue;
            if (GoalBox.Contains(x, y)) {
                ASSERT_TRUE(At(x, y) == Grey || At(x, y) == Red) << x << "," << y;
            } else {
                ASSERT_EQ(At(x, y), Grey) << x << "," << y;
            }
        }
    }
}

TEST_F(TrackPicture, RedOnlyInTheKerbsAndTheGoalBox)
{
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 790; ++x)
            if (At(x, y) == Red) {
                ASSERT_TRUE(IsKerbRow(y) || GoalBox.Contains(x, y)) << x << "," << y;
            }
}

// Guards the letters' places: each fills its rows and the whole box height,
// with clear rows between them.
TEST_F(TrackPicture, EachGoalLetterFillsItsOwnRowsAndTheBoxWidth)
{
    for (const Letter& letter : GoalLetters) {
        int left = 790, right = -1, top = 180, bottom = -1;
        for (int y = letter.top; y <= letter.bottom; ++y) {
            for (int x = GoalBox.left; x <= GoalBox.right; ++x) {
                if (At(x, y) != Red)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(left, 773) << letter.name;
        EXPECT_EQ(right, 786) << letter.name;
        EXPECT_EQ(top, letter.top) << letter.name;
        EXPECT_EQ(bottom, letter.bottom) << letter.name;
    }
    for (int y = GoalBox.top; y <= GoalBox.bottom; ++y) {
        bool inLetter = false;
        for (const Letter& letter : GoalLetters)
            inLetter = inLetter || (y >= letter.top && y <= letter.bottom);
        if (inLetter)
            continue;
        for (int x = GoalBox.left; x <= GoalBox.right; ++x)
            EXPECT_NE(At(x, y), Red) << "gap row " << y;
    }
}

// Guards the stroke width (1-2 px): no solid 3 x 3 patch of red, and no red
// pixel left alone.
TEST_F(TrackPicture, GoalStrokesAreOneOrTwoPixelsWide)
{
    auto red = [](int x, int y) { return At(x, y) == Red; };
    for (int y = GoalBox.top; y <= GoalBox.bottom; ++y) {
        for (int x = GoalBox.left; x <= GoalBox.right; ++x) {
            if (!red(x, y))
                continue;
            EXPECT_TRUE(red(x - 1, y) || red(x + 1, y) || red(x, y - 1) || red(x, y + 1))
                << "lone pixel " << x << "," << y;
            bool solid = true;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx)
                    solid = solid && red(x + dx, y + dy);
            EXPECT_FALSE(solid) << "3x3 patch at " << x << "," << y;
        }
    }
}

// Guards the direction of the turn: turned clockwise, the L's stem runs along
// its first rows (the word reads downwards) and its foot along the left edge
// of the box (the letters' tops face the right edge). A turn the other way or
// a mirror image puts one of them on the opposite side.
TEST_F(TrackPicture, GoalLettersAreTurnedAQuarterTurnClockwise)
{
    for (int x = 773; x <= 786; ++x)
        EXPECT_EQ(At(x, 107), Red) << "stem at column " << x;
    for (int y = 107; y <= 116; ++y)
        EXPECT_EQ(At(773, y), Red) << "foot at row " << y;
    EXPECT_NE(At(786, 116), Red);
}
