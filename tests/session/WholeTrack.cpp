/*
 * Compares the view with the idle scene region by region through non-fatal expectations, so a
 * single run reports each region that differs.
 */
#include "WholeTrack.h"

#include <gtest/gtest.h>

#include "ExpectedView.h"

using namespace ExpectedView;

void ExpectWholeTrack(const QImage& view, const std::string& where)
{
    const QImage expected = IdleScene();
    EXPECT_EQ(DifferingPixels(view, expected, QRect(0, 170, TrackWidth, 10)), 0)
        << where << ": the bottom kerb rows 170 to 179";
    EXPECT_EQ(DifferingPixels(view, expected, QRect(TrackWidth - 1, 0, 1, TrackHeight)), 0)
        << where << ": the track's right edge, x 789";
    EXPECT_EQ(DifferingPixels(view, expected, CarSquare(6, 0)), 0) << where << ": lane 6's car";
    EXPECT_EQ(DifferingPixels(view, expected, IdleNameArea(6)), 0) << where << ": lane 6's name";
    // Takes in the four regions above again, so a failure here alone places the difference outside
    // them.
    EXPECT_EQ(DifferingPixels(view, expected, view.rect()), 0) << where << ": the idle scene";
}
