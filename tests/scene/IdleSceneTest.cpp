#include <gtest/gtest.h>

#include "race/Roster.h"
#include "scene/IdleScene.h"
#include "scene/Layout.h"
#include "scene/PictureIds.h"
#include "tests/scene/ScenePixels.h"

using namespace ScenePixels;

namespace {

struct IdleScene : testing::Test {
    Surface surface;
    void SetUp() override { DrawIdleScene(surface.dc); }
    QRgb At(int x, int y) const { return surface.image.pixel(x, y); }
};

}  // namespace

// The cars must stand at x 0 in lane order; a wrong picture id or lane shows
// as a wrong body colour.
TEST_F(IdleScene, CarsStandAtTheStartInLaneOrderWithTheirBodyColours)
{
    const QRgb bodies[] = {Red, White, qRgb(0, 0, 255), qRgb(0, 255, 0), Black,
                           qRgb(255, 255, 0)};
    for (int k = 1; k <= 6; ++k) {
        const CPoint car = SceneLayout::CarOrigin(k, 0);
        EXPECT_EQ(car.y, 10 + 27 * (k - 1));
        EXPECT_EQ(At(12, car.y + 8), bodies[k - 1]) << "racer " << k;
        EXPECT_TRUE(ShowsPictureAt(surface.image, CarPictureId(k), 0, car.y)) << "racer " << k;
    }
}

// Off-by-one in the car square or the copy would move the car onto the two
// asphalt columns before the start line.
TEST_F(IdleScene, RacerThreeCoversExactlyItsSquareBeforeTheStartLine)
{
    EXPECT_EQ(InkBounds(surface.image, QRect(0, 62, 27, 29), qRgb(0, 0, 255)) |
                  InkBounds(surface.image, QRect(0, 62, 27, 29), Black),
              QRect(0, 64, 25, 25));
    EXPECT_EQ(At(25, 76), Asphalt);
    EXPECT_EQ(At(26, 76), Asphalt);
    EXPECT_EQ(At(27, 76), Black);
}

// The prompt must be black, anchored at its own point, and the names red at
// x 35 beside their cars.
TEST_F(IdleScene, PromptIsBlackAndNamesAreRedAtTheirPositions)
{
    EXPECT_EQ(InkBounds(surface.image, QRect(250, 85, 500, 16), Black),
              ExpectedInk(PromptText, 250, 85));
    for (int k = 1; k <= 6; ++k) {
        const int y = 12 + 27 * (k - 1);
        EXPECT_EQ(SceneLayout::IdleNameOrigin(k).y, y);
        // The GOAL letters are red too: stay left of them.
        EXPECT_EQ(InkBounds(surface.image, QRect(25, y, 700, 16), Red),
                  ExpectedInk(RacerRoster[static_cast<std::size_t>(k - 1)], 35, y))
            << "racer " << k;
    }
}

// Transparent text: the asphalt shows between the strokes and no box is filled.
TEST_F(IdleScene, TextLeavesTheAsphaltBetweenItsStrokes)
{
    const CSize extent = surface.dc.GetTextExtent(PromptText.data(), static_cast<int>(PromptText.size()));
    const QRect cell(250, 85, extent.cx, extent.cy);
    int asphalt = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            ASSERT_TRUE(At(x, y) == Asphalt || At(x, y) == Black) << x << "," << y;
            asphalt += At(x, y) == Asphalt;
        }
    }
    EXPECT_GT(asphalt, cell.width() * cell.height() / 2);
}

// A repaint of a strip along the left edge brings back the cars and the
// parts of the names inside it and leaves everything else as it was; the
// scene never draws outside the track.
TEST(IdleSceneClipped, PaintClippedToAStripChangesOnlyTheStrip)
{
    Surface full(800, 230);
    DrawIdleScene(full.dc);
    const QRegion strip(0, 0, 40, 230);
    Surface clipped(800, 230, &strip);
    DrawIdleScene(clipped.dc);

    for (int y = 0; y < 230; ++y) {
        for (int x = 0; x < 800; ++x) {
            const QRgb expected = x < 40 && y < 180 ? full.image.pixel(x, y) : Marker;
            ASSERT_EQ(clipped.image.pixel(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(full.image.pixel(795, 100), Marker);
    EXPECT_EQ(full.image.pixel(100, 200), Marker);
    EXPECT_EQ(clipped.dc.TouchedBounds(), QRect(0, 0, 40, 180));
}
