#include <gtest/gtest.h>

#include "DesktopSession.h"
#include "ExpectedView.h"

using namespace ExpectedView;

namespace {

QRgb At(const QImage& view, int x, int y) { return view.pixel(x, y) | 0xFF000000; }

}  // namespace

// Guards the first picture a user sees, on the real X path from the menu
// entry's folder: a missing or misplaced car, line, band or text, a wrong
// colour, or an opaque box behind the texts.
TEST(IdleScene, InstalledProgramShowsCarsStartLineFinishBandPromptAndNames)
{
    DesktopSession desktop;
    ASSERT_EQ(desktop.Problem(), "");
    ASSERT_TRUE(desktop.Start(desktop.Entry().folder)) << desktop.ProgramOutput();

    const QImage expected = IdleScene();
    const auto shown = desktop.WaitForView(
        [&](const QImage& view) { return DifferingPixels(view, expected, view.rect()) == 0; });
    const QImage view = shown.value_or(desktop.View());
    EXPECT_TRUE(shown.has_value()) << "the view never showed the whole idle scene";

    for (int k = 1; k <= 6; ++k) {
        const QRect car = CarSquare(k, 0);
        EXPECT_EQ(At(view, 2, car.y() + 12), BodyColour(k)) << "racer " << k << "'s body";
        EXPECT_EQ(DifferingPixels(view, expected, car), 0) << "racer " << k << "'s car at the start";
    }
    EXPECT_EQ(At(view, 25, 76), Asphalt) << "the gap between the cars and the start line";
    for (int y = 11; y <= 170; ++y)
        ASSERT_EQ(At(view, 27, y), Black) << "the start line at row " << y;
    EXPECT_EQ(At(view, 751, 10), Black) << "the finish band's first cell";
    EXPECT_EQ(At(view, 754, 10), White) << "the finish band's second cell";
    EXPECT_EQ(At(view, 751, 14), White) << "the finish band's second row of cells";
    EXPECT_EQ(DifferingPixels(view, expected, QRect(750, 9, 15, 163)), 0) << "the finish band";

    // Texts: glyph for glyph as the program's font draws them, in their
    // colour, and nothing but the glyphs over the asphalt.
    const QImage bare = Track();
    const Ink prompt = InkOver(view, bare, PromptArea());
    EXPECT_GT(prompt.pixels, 0) << "no prompt";
    EXPECT_EQ(prompt.colours, std::set<QRgb>{Black}) << "the prompt's colour";
    EXPECT_EQ(DifferingPixels(view, expected, PromptArea()), 0) << "the prompt's glyphs";
    for (int k = 1; k <= 6; ++k) {
        const Ink name = InkOver(view, bare, IdleNameArea(k));
        EXPECT_GT(name.pixels, 0) << "no name beside racer " << k;
        EXPECT_EQ(name.colours, std::set<QRgb>{Red}) << "racer " << k << "'s name colour";
        EXPECT_EQ(DifferingPixels(view, expected, IdleNameArea(k)), 0) << "racer " << k << "'s name";
    }
    EXPECT_TRUE(desktop.Program().Running()) << desktop.ProgramOutput();
}
