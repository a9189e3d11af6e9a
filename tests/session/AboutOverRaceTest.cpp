#include <gtest/gtest.h>

#include <QString>
#include <QUrl>

#include "BoardReading.h"
#include "DesktopSession.h"
#include "ExpectedView.h"
#include "PictureSearch.h"

using namespace ExpectedView;

namespace {

QImage MainIcon()
{
    return QImage(QString::fromUtf8(TEKRUM_TEST_PREFIX
                                    "/share/icons/hicolor/32x32/apps/" TEKRUM_APP_ID ".png"))
        .convertToFormat(QImage::Format_ARGB32);
}

// Pixels that differ between a and b outside the area a window hides.
int DifferingAround(const QImage& a, const QImage& b, const QRect& hidden)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!hidden.contains(x, y) && (a.pixel(x, y) | 0xFF000000) != (b.pixel(x, y) | 0xFF000000))
                ++n;
    return n;
}

bool HeadingShown(const QImage& view)
{
    return DifferingPixels(view, TrackWithText(Heading(), HeadingArea().x(), HeadingArea().y(), Red),
                     HeadingArea()) == 0;
}

}  // namespace

// Guards the modal loop of the About box over a race on the real X path: the
// box shows centred over the window with the main icon, the cars keep moving
// behind it and the race ends there with its board, Enter closes it, the part
// it covered is repainted with the idle scene, and the window has the keyboard
// back.
TEST(AboutBox, OpenedDuringARaceLetsTheRaceEndBehindItAndItsAreaIsRepaintedAfter)
{
    DesktopSession desktop;
    ASSERT_EQ(desktop.Problem(), "");
    ASSERT_TRUE(desktop.Start(desktop.Entry().folder)) << desktop.ProgramOutput();
    const QImage idle = IdleScene();
    ASSERT_TRUE(desktop.WaitForView([&](const QImage& v) { return DifferingPixels(v, idle, v.rect()) == 0; }));
    const QImage bare = Track();

    ASSERT_TRUE(desktop.ClickView(StartCarMiddle(5)));
    // The first tick's track covers the prompt.
    ASSERT_TRUE(desktop.WaitForView(
        [&](const QImage& v) { return DifferingPixels(v, bare, PromptArea()) == 0; }))
        << "no race after the click";

    ASSERT_TRUE(desktop.OpenMenu("alt+h")) << "Alt+H opened no menu";
    ASSERT_TRUE(desktop.PressKeys(desktop.MainWindow(), {"a"}));
    std::vector<std::pair<unsigned long, QRect>> boxes;
    ASSERT_TRUE(desktop.WaitUntil([&] {
        return !(boxes = desktop.Windows("^TekRumPalvoのﾊﾞｰｼﾞｮﾝ情報$")).empty();
    })) << "A in the ﾍﾙﾌﾟ menu opened no About box";
    const QImage atOpen = desktop.View();
    // Two names, not a structured binding: clang 14 cannot capture one in a lambda.
    const unsigned long box = boxes.front().first;
    const QRect boxRect = boxes.front().second;
    const QRect hidden = desktop.ScreenToView(boxRect);
    ASSERT_FALSE(HeadingShown(atOpen)) << "the race was over before the box showed";

    const auto window = desktop.Screen().MappedWindowRect(desktop.MainWindow());
    ASSERT_TRUE(window.has_value());
    EXPECT_LE((boxRect.center() - window->center()).manhattanLength(), 2)
        << "the box is not centred over the window";
    EXPECT_TRUE(desktop.WaitUntil(
        [&] { return FindPicture(desktop.Screen().Grab(boxRect), MainIcon()).has_value(); }))
        << "the box does not show the main icon";
    ASSERT_FALSE(hidden.intersects(HeadingArea())) << "the box hides the board's heading";

    EXPECT_TRUE(desktop.WaitForView(
        [&](const QImage& v) { return DifferingAround(v, atOpen, hidden) > 0; }))
        << "the cars stood still behind the box";
    const auto over = desktop.WaitForView(HeadingShown);
    ASSERT_TRUE(over.has_value()) << "the race did not end behind the box";
    // Left of the place-6 fortune's column.
    EXPECT_EQ(DifferingPixels(*over, bare, QRect(0, 0, CarSize, TrackHeight)), 0)
        << "cars at the start after the race";
    EXPECT_TRUE(desktop.Screen().MappedWindowRect(box).has_value())
        << "the box closed by itself";

    ASSERT_TRUE(desktop.PressKeys(box, {"Return"}));
    ASSERT_TRUE(desktop.WaitUntil([&] { return !desktop.Screen().MappedWindowRect(box); }))
        << "Enter did not close the box";
    const QRect uncovered = hidden & idle.rect();
    const auto after = desktop.WaitForView(
        [&](const QImage& v) { return DifferingPixels(v, idle, uncovered) == 0; });
    EXPECT_TRUE(after.has_value()) << "the part the box covered is not the idle scene";
    if (after) {
        EXPECT_TRUE(HeadingShown(*after)) << "the board went outside the box's part";
    }

    ASSERT_TRUE(desktop.PressKeys(desktop.MainWindow(), {"F1"}));
    EXPECT_TRUE(desktop.WaitUntil([&] { return !desktop.OpenedUrls().empty(); }))
        << "the window does not answer F1 after the box";
}
