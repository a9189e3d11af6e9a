#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QRegion>

#include <set>
#include <string>

#include "platform/CDC.h"
#include "platform/drawing/DefaultFont.h"
#include "tests/support/DrawingSurface.h"

namespace {

constexpr QRgb Asphalt = 0xFF808080;

// CP932 bytes: full-width "ＲＥＳＵＬＴ", half-width katakana "ﾊﾟｿｺﾝ", and a
// mix of ASCII, kana and a full-width colon.
const std::string FullWidth = "\x82\x71\x82\x64\x82\x72\x82\x74\x82\x6B\x82\x73";
const std::string HalfWidthKana = "\xCA\xDF\xBF\xBA\xDD";
const std::string Mixed = "1:\x83\x7E\x83\x4A\x81\x45\x83\x50\x83\x8D\x81\x46(?)";

struct Surface : DrawingSurface {
    explicit Surface(int w = 200, int h = 24, const QRegion* clip = nullptr)
        : DrawingSurface(w, h, Asphalt, clip)
    {
    }
    void Text(int x, int y, const std::string& s)
    {
        dc.TextOut(x, y, s.data(), static_cast<int>(s.size()));
    }
};

QRect BoundsOf(const QImage& image, QRgb colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace

// Layout in the scenes assumes Unifont-JP's cells when it is installed.
TEST(DefaultFont, IsUnifontJapaneseAtSixteenPixelsWhenInstalled)
{
    if (!QFontDatabase::families().contains("Unifont-JP"))
        GTEST_SKIP() << "Unifont-JP is not installed";
    const QFontInfo info(DefaultFont());
    EXPECT_EQ(info.family(), "Unifont-JP");
    EXPECT_EQ(info.pixelSize(), 16);
}

// Every Shift-JIS byte is one 8 px half cell; the cell is 16 px high.
TEST(TextOut, ExtentIsEightPixelsPerByteAndOneCellHigh)
{
    if (!QFontDatabase::families().contains("Unifont-JP"))
        GTEST_SKIP() << "the 8 px cell belongs to Unifont-JP";
    CDC dc;
    for (const std::string& text : {std::string("GOAL"), FullWidth, HalfWidthKana, Mixed}) {
        const CSize extent = dc.GetTextExtent(text.data(), static_cast<int>(text.size()));
        EXPECT_EQ(extent.cx, 8 * static_cast<LONG>(text.size())) << text;
        EXPECT_EQ(extent.cy, 16) << text;
    }
    EXPECT_EQ(dc.GetTextExtent("", 0).cx, 0);
}

// Transparent mode must leave the asphalt between the strokes; opaque mode
// fills the cell box with the background colour; the glyphs are the same.
TEST(TextOut, TransparentDrawsOnlyGlyphsOpaqueFillsTheCell)
{
    Surface opaque, transparent;
    opaque.dc.SetTextColor(255);
    transparent.dc.SetTextColor(255);
    transparent.dc.SetBkMode(TRANSPARENT);
    opaque.Text(10, 4, Mixed);
    transparent.Text(10, 4, Mixed);

    const CSize extent = opaque.dc.GetTextExtent(Mixed.data(), static_cast<int>(Mixed.size()));
    const QRect cell(10, 4, extent.cx, extent.cy);
    EXPECT_EQ(BoundsOf(opaque.image, qRgb(255, 255, 255)) | BoundsOf(opaque.image, qRgb(255, 0, 0)),
              cell);
    EXPECT_TRUE(BoundsOf(transparent.image, qRgb(255, 255, 255)).isEmpty());
    EXPECT_EQ(BoundsOf(transparent.image, qRgb(255, 0, 0)), BoundsOf(opaque.image, qRgb(255, 0, 0)));
    for (int y = 0; y < opaque.image.height(); ++y) {
        for (int x = 0; x < opaque.image.width(); ++x) {
            if (transparent.image.pixel(x, y) == qRgb(255, 0, 0)) {
                ASSERT_EQ(opaque.image.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
            }
        }
    }
}

// Without antialiasing the glyphs come out in the text colour alone, inside
// the cells, anchored at the top-left corner of the first cell.
TEST(TextOut, DrawsCrispGlyphsInTheTextColourAnchoredTopLeft)
{
    Surface at0, at5;
    at0.dc.SetBkMode(TRANSPARENT);
    at5.dc.SetBkMode(TRANSPARENT);
    at0.dc.SetTextColor(200);
    at5.dc.SetTextColor(200);
    at0.Text(0, 0, FullWidth);
    at5.Text(5, 3, FullWidth);

    std::set<QRgb> colours;
    for (int y = 0; y < at0.image.height(); ++y)
        for (int x = 0; x < at0.image.width(); ++x)
            colours.insert(at0.image.pixel(x, y));
    EXPECT_EQ(colours, (std::set<QRgb>{Asphalt, qRgb(200, 0, 0)}));

    const QRect ink = BoundsOf(at0.image, qRgb(200, 0, 0));
    const CSize extent = at0.dc.GetTextExtent(FullWidth.data(), static_cast<int>(FullWidth.size()));
    EXPECT_TRUE(QRect(0, 0, extent.cx, extent.cy).contains(ink)) << ink.x() << "," << ink.y();
    // The first glyph starts in the first cell (a full-width letter sits in
    // the middle of its 16 px), not one cell or one baseline further on.
    EXPECT_LT(ink.left(), 8);
    EXPECT_LT(ink.top(), 4);
    EXPECT_EQ(BoundsOf(at5.image, qRgb(200, 0, 0)), ink.translated(5, 3));
}

// Text clipped to a region draws only inside it, and the record of what was
// touched stays inside too.
TEST(TextOut, IsClippedToTheRegion)
{
    Surface whole;
    whole.Text(0, 0, Mixed);
    const QRegion clip(0, 0, 20, 24);
    Surface clipped(200, 24, &clip);
    clipped.Text(0, 0, Mixed);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(clipped.image.pixel(x, y), x < 20 ? whole.image.pixel(x, y) : Asphalt)
                << x << "," << y;
    EXPECT_EQ(clipped.dc.TouchedBounds(), QRect(0, 0, 20, 16));
}

// Only the given count of bytes is drawn: the texts are not NUL-terminated.
TEST(TextOut, DrawsExactlyTheCountedBytes)
{
    Surface counted, whole;
    counted.dc.SetBkMode(TRANSPARENT);
    whole.dc.SetBkMode(TRANSPARENT);
    counted.dc.TextOut(0, 0, "GOALXXXX", 4);
    whole.Text(0, 0, "GOAL");
    EXPECT_EQ(counted.image, whole.image);
    EXPECT_TRUE(counted.dc.TextOut(0, 0, "", 0));
    EXPECT_FALSE(counted.dc.TextOut(0, 0, "A", -1));
}
