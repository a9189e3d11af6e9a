/*
 * Checks the six committed car pictures against a drawing kept here as text. Expected paints the
 * shared map in a car's body colour and lays that car's details over it, giving a grid of palette
 * indices. The tests read each file with ReadBmp and compare its header, palette and pixels with
 * these tables, with its own mirror image, with the track's grey and with Qt's decoding. Most
 * comparisons of pixels use indices, so they rest on the palette test; those with the track and Qt
 * use real colours.
 */
#include <gtest/gtest.h>

#include "tests/tools/DibReader.h"

#include <QImage>

#include <array>
#include <string_view>
#include <vector>

namespace {

// The values are positions in StandardPalette, so Olive = 3 is its fourth entry, (128, 128, 0).
// They must move together with it.
enum Standard {
    Black = 0, DarkRed = 1, Olive = 3, Grey = 8, Red = 9, Green = 10, Yellow = 11, Blue = 12, White = 15,
};

const std::array<QRgb, 16> StandardPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Row 0 is the top and column 0 the left. 'b' is the body colour, 'k' black, 'w' white and '.' the
// grey background. Rows mirror about row 12, so a change to row 2 needs the same change in row 22,
// or the symmetry test and the map test cannot both pass.
constexpr std::array<std::string_view, 25> SharedMap = {
    "...kkkkkk......kkkkkk....",
    "bbbbbkkkk......kkkkkk....",
    "bbbbbkkkk......kkkkkk.bbb",
    "bbbbbkkkk......kkkkkk.bbb",
    "bbbbbbbbbb.......kk...bbb",
    "bbbbbbbbbbbb.....kk...bbb",
    "bbbbbbbbbbbbbbb.k.k...bbb",
    "bbbbbbbbbbbbbbbbbbbk..bbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbwwwwwwbbbbbbbbbb",
    "bbbbbbbbwwwwwwwwbbbbbbbbb",
    "bbbbbbbbwwwwwwwwbbbbbbbbb",
    "bbbbbbbbwwwwwwwwbbbbbbbbb",
    "bbbbbbbbbwwwwwwbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbbbbbbb",
    "bbbbbbbbbbbbbbbbbbbk..bbb",
    "bbbbbbbbbbbbbbb.k.k...bbb",
    "bbbbbbbbbbbb.....kk...bbb",
    "bbbbbbbbbb.......kk...bbb",
    "bbbbbkkkk......kkkkkk.bbb",
    "bbbbbkkkk......kkkkkk.bbb",
    "bbbbbkkkk......kkkkkk....",
    "...kkkkkk......kkkkkk....",
};

struct Pixel {
    int x, y;
};

// The 22 body pixels just outside the white cells of the map. In row 10, for example, white covers
// columns 9 to 14 and the ring takes columns 8 and 15.
std::vector<Pixel> CockpitRing()
{
    std::vector<Pixel> ring;
    for (int x = 9; x <= 14; ++x) {
        ring.push_back({x, 9});
        ring.push_back({x, 15});
    }
    for (int y : {10, 14}) {
        ring.push_back({8, y});
        ring.push_back({15, y});
    }
    for (int y = 11; y <= 13; ++y) {
        ring.push_back({7, y});
        ring.push_back({16, y});
    }
    return ring;
}

// Column 4 from row 1 to row 23, body cells all the way. Rows 0 and 24 are left out because the
// map has black there.
std::vector<Pixel> WingLine()
{
    std::vector<Pixel> line;
    for (int y = 1; y <= 23; ++y)
        line.push_back({4, y});
    return line;
}

// Pixels painted over the map in one palette index.
struct Detail {
    std::vector<Pixel> pixels;
    int colour;
};

// The details are laid on in order, so a later one wins where two overlap.
struct Car {
    int racer;
    int body;
    std::vector<Detail> details;
};

std::vector<Car> Cars()
{
    // On racer 2 the white cockpit would merge with the white body without the black ring. Racer
    // 5's two extra pixels sit beside the ends of its wing line, in column 3.
    return {
        {1, Red, {{WingLine(), DarkRed}, {CockpitRing(), White}}},
        {2, White, {{CockpitRing(), Black}}},
        {3, Blue, {}},
        {4, Green, {}},
        {5, Black, {{WingLine(), Olive}, {{{3, 1}, {3, 23}}, Olive}}},
        {6, Yellow, {}},
    };
}

// Indexed as [y][x]. For racer 1, the pixel at x 4, y 1 is 'b' in the map and starts as Red (9),
// then the wing line turns it into DarkRed (1).
std::array<std::array<int, 25>, 25> Expected(const Car& car)
{
    std::array<std::array<int, 25>, 25> expected{};
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 25; ++x) {
            switch (SharedMap[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
            case 'b': expected[y][x] = car.body; break;
            case 'k': expected[y][x] = Black; break;
            case 'w': expected[y][x] = White; break;
            default: expected[y][x] = Grey; break;
            }
        }
    }
    // Has to follow the map loop, which writes every cell and would wipe out the details.
    for (const Detail& detail : car.details)
        for (const Pixel& p : detail.pixels)
            expected[p.y][p.x] = detail.colour;
    return expected;
}

QString FileOf(int racer)
{
    return QStringLiteral("car%1.bmp").arg(racer);
}

}

// Guards the stored form: 4 bits per pixel with the 16 standard colours in
// their usual order, which the pixel indices below depend on.
TEST(CarPicture, EachIsAFourBitPictureOf25By25WithTheStandardPalette)
{
    for (int racer = 1; racer <= 6; ++racer) {
        SCOPED_TRACE(FileOf(racer).toStdString());
        const QByteArray bytes = ReadCommittedFile(FileOf(racer));
        const BmpFile file = ReadBmp(bytes);
        EXPECT_EQ(file.magic, QByteArray("BM"));
        EXPECT_EQ(file.fileSize, static_cast<std::uint32_t>(bytes.size()));
        // File header, info header and 16 palette entries of 4 bytes put the pixels at byte 118.
        // ReadBmp takes the pixels from straight after the palette whatever this field says, so
        // the field needs its own check.
        EXPECT_EQ(file.pixelOffset, 14u + 40u + 16u * 4u);
        EXPECT_EQ(file.image.width, 25);
        EXPECT_EQ(file.image.storedHeight, 25);
        EXPECT_EQ(file.image.bitCount, 4);
        EXPECT_EQ(file.image.compression, 0u);
        // 25 pixels of 4 bits take 13 bytes, padded to 16.
        EXPECT_EQ(file.pixelOffset + 16u * 25u, static_cast<std::uint32_t>(bytes.size()));
        // Stops the test here on a wrong size, since the loop below indexes 16 entries.
        ASSERT_EQ(file.image.palette.size(), 16u);
        for (std::size_t i = 0; i < 16; ++i)
            EXPECT_EQ(file.image.palette[i], StandardPalette[i]) << "entry " << i;
    }
}

// Guards the shared map, each body colour and the three details, pixel by pixel.
TEST(CarPicture, EachFollowsTheSharedMapWithItsBodyColourAndDetails)
{
    for (const Car& car : Cars()) {
        SCOPED_TRACE(FileOf(car.racer).toStdString());
        const BmpFile file = ReadBmp(ReadCommittedFile(FileOf(car.racer)));
        const auto expected = Expected(car);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 25; ++x)
                EXPECT_EQ(file.image.At(x, y), expected[y][x]) << x << "," << y;
    }
}

// Guards against a slip in a single row of the map or a detail drawn on one
// side only: every car mirrors about row 12.
TEST(CarPicture, EachIsSymmetricAboutRow12)
{
    for (int racer = 1; racer <= 6; ++racer) {
        SCOPED_TRACE(FileOf(racer).toStdString());
        const BmpFile file = ReadBmp(ReadCommittedFile(FileOf(racer)));
        // Row 0 is paired with row 24 and row 11 with row 13; row 12 is its own mirror image.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 25; ++x)
                EXPECT_EQ(file.image.At(x, y), file.image.At(x, 24 - y)) << x << "," << y;
    }
}

// Guards the invisible background: a car copied onto the asphalt must not show
// its square, so its grey is the track's grey exactly.
TEST(CarPicture, BackgroundIsTheTrackAsphaltGrey)
{
    const BmpFile track = ReadBmp(ReadCommittedFile("track.bmp"));
    // Colour resolves the index through the file's own palette, so the track and the cars are
    // compared by RGB value, not by index. This pixel stands for all the asphalt and must stay on
    // it if the track is redrawn.
    const QRgb asphalt = track.image.Colour(100, 90);
    for (int racer = 1; racer <= 6; ++racer) {
        SCOPED_TRACE(FileOf(racer).toStdString());
        const BmpFile car = ReadBmp(ReadCommittedFile(FileOf(racer)));
        // The four corners and the gap between the black blocks in rows 2 and 22, all '.' in the
        // map.
        for (const Pixel& p : std::vector<Pixel>{{0, 0}, {24, 0}, {0, 24}, {24, 24}, {12, 2}, {12, 22}})
            EXPECT_EQ(car.image.Colour(p.x, p.y), asphalt) << p.x << "," << p.y;
    }
}

// Guards the reader of these tests: Qt sees the same colours the right way up.
TEST(CarPicture, QtDecodesTheSameColours)
{
    for (int racer = 1; racer <= 6; ++racer) {
        SCOPED_TRACE(FileOf(racer).toStdString());
        const QByteArray bytes = ReadCommittedFile(FileOf(racer));
        const BmpFile file = ReadBmp(bytes);
        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes, "BMP"));
        ASSERT_EQ(image.size(), QSize(25, 25));
        EXPECT_EQ(image.colorCount(), 16);
        // A flipped or shifted picture would differ at many pixels, so the first mismatch ends the
        // test.
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 25; ++x)
                ASSERT_EQ(image.pixel(x, y), file.image.Colour(x, y)) << x << "," << y;
    }
}
