#include <gtest/gtest.h>

#include "scene/Layout.h"
#include "scene/PictureIds.h"
#include "scene/RaceFrame.h"
#include "tests/scene/ScenePixels.h"

using namespace ScenePixels;

namespace {

RaceState AllAt(float position)
{
    RaceState race;
    for (RacerState& racer : race.racers)
        racer.position = position;
    return race;
}

void DrawFrame(Surface& surface, const RaceState& race)
{
    ScenePictures pictures(surface.dc);
    DrawRaceFrame(surface.dc, pictures, race);
}

}  // namespace

// A finished racer is parked at -25 and must leave no column on the track.
TEST(RaceFrame, ParkedCarsLeaveOnlyTheTrack)
{
    Surface surface;
    DrawFrame(surface, AllAt(-25.0f));
    const QImage track = Picture(IDB_TRACK);
    EXPECT_EQ(surface.image.copy(0, 0, 30, 180), track.copy(0, 0, 30, 180));
}

// Positions become whole pixels by truncation toward zero, not by rounding
// or floor.
TEST(RaceFrame, CarLeftEdgeIsThePositionTruncatedTowardZero)
{
    struct Case {
        float position;
        int left;  // of racer 3's blue body, whose columns 0..24 are all blue somewhere
        int right;
    };
    const Case cases[] = {{10.9f, 10, 34}, {-0.9f, 0, 24}, {-24.0f, 0, 0}, {300.0f, 300, 324}};
    for (const Case& c : cases) {
        Surface surface;
        RaceState race = AllAt(-25.0f);
        race.racers[2].position = c.position;
        DrawFrame(surface, race);
        const QRect blue = InkBounds(surface.image, QRect(0, 64, 790, 25), qRgb(0, 0, 255));
        EXPECT_EQ(blue.left(), c.left) << c.position;
        EXPECT_EQ(blue.right(), c.right) << c.position;
    }
}

// A car hides the art under its whole square, grey corners included; the next
// frame shows the art again.
TEST(RaceFrame, CarsCoverStartLineFinishBandAndGoalWithTheirWholeSquare)
{
    Surface surface;
    RaceState race = AllAt(-25.0f);
    race.racers[0].position = 15.0f;   // over the start line
    race.racers[1].position = 745.0f;  // over the finish band
    race.racers[2].position = 765.0f;  // over the G and O
    DrawFrame(surface, race);
    EXPECT_TRUE(ShowsPictureAt(surface.image, IDB_CAR1, 15, 10));
    EXPECT_TRUE(ShowsPictureAt(surface.image, IDB_CAR2, 745, 37));
    EXPECT_TRUE(ShowsPictureAt(surface.image, IDB_CAR3, 765, 64));

    DrawFrame(surface, AllAt(-25.0f));
    const QImage track = Picture(IDB_TRACK);
    EXPECT_EQ(surface.image.copy(0, 0, 790, 180), track);
}

// Guards the strip beside the track on a view wider than the track: a car
// crossing the finish is cut off at the track's right edge, as the view the
// program was laid out for cut it, so no sliver of it stays there when the
// next frame's track covers only the track.
TEST(RaceFrame, NothingOfACarIsDrawnPastTheTrack)
{
    Surface surface(800, 230);
    const QRect strip(790, 0, 10, 180);
    const QImage untouched = surface.image.copy(strip);
    const QImage car = Picture(IDB_CAR4);
    for (const float position : {770.0f, 789.0f, 790.0f}) {
        SCOPED_TRACE(position);
        RaceState race = AllAt(-25.0f);
        race.racers[3].position = position;
        DrawFrame(surface, race);
        const int left = static_cast<int>(position);
        EXPECT_EQ(surface.image.copy(left, 91, 790 - left, 25), car.copy(0, 0, 790 - left, 25))
            << "the part on the track";
        EXPECT_EQ(surface.image.copy(strip), untouched);
    }
    DrawFrame(surface, AllAt(-25.0f));
    EXPECT_EQ(surface.image.copy(strip), untouched);
}
