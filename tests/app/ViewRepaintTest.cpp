#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QExposeEvent>
#include <QWindow>

#include "SceneReference.h"
#include "ViewFixture.h"
#include "app/CTekRumPalvoView.h"
#include "platform/WinTypes.h"

namespace {

const QRect Track(0, 0, 790, 180);

enum class Repaint { Invalidate, Expose };

void RepaintPart(AppHarness& h, Repaint how, const QRect& part)
{
    if (how == Repaint::Invalidate) {
        const CRect r(part.left(), part.top(), part.left() + part.width(),
                      part.top() + part.height());
        h.View()->InvalidateRect(&r, TRUE);
    } else {
        // The window system shows that part of the window again.
        QExposeEvent expose(QRegion(part.translated(h.ViewPointInWindow(0, 0))));
        QCoreApplication::sendEvent(h.TopWindow(), &expose);
    }
    AppHarness::Settle();
}

class ViewRepaint : public ViewFixture, public ::testing::WithParamInterface<Repaint> {};

}  // namespace

// Guards against a repaint that draws the race frame or nothing, a repaint that
// reaches outside its area, and a tick after it that leaves the names behind.
TEST_P(ViewRepaint, DuringARaceShowsTheIdleSceneWhereRepaintedUntilTheNextTick)
{
    H().Click(StripX, LaneY(2));
    ASSERT_TRUE(RunUntilAllPast(100));
    // Between two ticks, for as long as the test looks.
    H().View()->KillTimer(1);
    AppHarness::Settle();
    const QImage frame = H().Surface().copy();
    ASSERT_EQ(DifferingPixels(frame, WithRaceFrame(frame, Race()), Track), 0);

    const QRect part(0, 0, 400, 180);
    RepaintPart(H(), GetParam(), part);
    const QImage idle = WithIdleScene(frame);
    EXPECT_EQ(DifferingPixels(H().Surface(), idle, part), 0) << "no idle scene where repainted";
    EXPECT_EQ(DifferingPixels(H().Surface(), frame, QRect(400, 0, 396, 226)), 0)
        << "the repaint reached outside its area";

    const auto before = Positions(Race());
    H().View()->SetTimer(1, 10);
    ASSERT_TRUE(AppHarness::WaitFor([&] { return Positions(Race()) != before; }));
    EXPECT_EQ(DifferingPixels(H().Surface(), WithRaceFrame(frame, Race()), Track), 0)
        << "the next tick did not draw the whole frame over the idle scene";
}

// Guards against a repaint after the race that redraws the board, or that
// repaints more than asked and so wipes the board.
TEST_P(ViewRepaint, AfterTheRaceShowsTheIdleSceneOnlyWhereRepainted)
{
    H().Click(StripX, LaneY(2));
    ASSERT_TRUE(RunToTheEnd());
    const QImage board = H().Surface().copy();

    const QRect strip(0, 0, 30, 180);
    RepaintPart(H(), GetParam(), strip);
    EXPECT_EQ(DifferingPixels(H().Surface(), WithIdleScene(board), strip), 0)
        << "the cars are not back at the start";
    EXPECT_EQ(DifferingPixels(H().Surface(), board, QRect(30, 0, 766, 226)), 0)
        << "the board did not stay";
    EXPECT_EQ(H().Pixel(2, 50), 0xFFFFFFu) << "racer 2's white car";
}

INSTANTIATE_TEST_SUITE_P(Ways, ViewRepaint, ::testing::Values(Repaint::Invalidate, Repaint::Expose),
                         [](const ::testing::TestParamInfo<Repaint>& info) {
                             return info.param == Repaint::Invalidate ? "Invalidate" : "Expose";
                         });
