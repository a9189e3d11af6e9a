#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "AppHarness.h"
#include "HelpFolder.h"
#include "app/CMainFrame.h"
#include "app/ProgramRace.h"
#include "platform/Clock.h"
#include "platform/FrameworkIds.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/UrlOpenRecorder.h"

namespace {

struct AboutSeen {
    bool came = false;
    QString caption;
    QStringList texts;
    QSize icon;
    QRect box;
};

// Opens the About box through its command and runs `inside` while it is
// open, then closes it with `close`.
AboutSeen RunAbout(AppHarness& h, const std::function<void(QWidget*)>& close,
                   const std::function<void(QWidget*)>& inside = {})
{
    AboutSeen seen;
    const modal::OnNext driver([&](QWidget* box) {
        seen.came = true;
        seen.caption = box->windowTitle();
        seen.box = box->frameGeometry();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                seen.icon = label->pixmap().size();
            else
                seen.texts << label->text();
        }
        if (inside)
            inside(box);
        close(box);
    });
    h.Frame()->RouteCommand(ID_APP_ABOUT);
    AppHarness::Settle();
    return seen;
}

}  // namespace

// The box as the template has it: caption, icon, version and year lines.
TEST(AboutBox, ShowsTheTemplate)
{
    AppHarness h;
    const AboutSeen seen = RunAbout(h, [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    ASSERT_TRUE(seen.came);
    EXPECT_EQ(seen.caption, QStringLiteral("TekRumPalvoのﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(seen.icon, QSize(32, 32));
    ASSERT_EQ(seen.texts.size(), 2);
    EXPECT_EQ(seen.texts[0], QStringLiteral("TekRumPalvo Version 1.0"));
    EXPECT_TRUE(seen.texts[1].contains(QRegularExpression(QStringLiteral("\\b(19|20)\\d\\d\\b"))))
        << seen.texts[1].toStdString();
}

// Each way of closing it, during a race: the cars keep moving behind the box,
// a click on the main window is dropped (not kept for later), and afterwards
// the program takes clicks as before.
TEST(AboutBox, EachWayOfClosingWhileTheRaceGoesOn)
{
    struct Case {
        const char* how;
        void (*close)(QWidget* box);
    };
    const Case cases[] = {
        {"Enter", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }},
        {"Esc", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"OK", [](QWidget* box) { QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton); }},
        // The close box and Alt+F4 both reach the box as a close request.
        {"close box", [](QWidget* box) { box->close(); }},
    };
    AfxSetClock([] { return 7; });
    AppHarness h;
    for (const Case& c : cases) {
        TheRaceState() = RaceState{};
        h.Click(5, 50);
        ASSERT_EQ(TheRaceState().chosenRacer, 2) << c.how;
        bool movedBehind = false;
        const AboutSeen seen = RunAbout(h, c.close, [&](QWidget*) {
            const float before = TheRaceState().racers[0].position;
            movedBehind = modal::WaitFor([&] { return TheRaceState().racers[0].position != before; });
            h.Click(5, 155);  // lane 6, behind the box
        });
        EXPECT_TRUE(seen.came) << c.how;
        EXPECT_TRUE(movedBehind) << c.how;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.how;
        AppHarness::Settle();
        EXPECT_EQ(TheRaceState().chosenRacer, 2) << c.how << ": the click behind the box came through";

        h.Click(5, 155);
        EXPECT_EQ(TheRaceState().chosenRacer, 6) << c.how;
    }
    EXPECT_TRUE(AppHarness::WaitFor([] { return TheRaceState().finishedCount == 6; }));
    AfxSetClock(nullptr);
}

// The box's middle is over the main window's middle, wherever that window
// is; where that would stick out of the screen, it is pushed back inside.
TEST(AboutBox, CentredOverTheMainWindowAndKeptOnScreen)
{
    AppHarness h;
    QWidget* frame = h.FrameWidget();
    const QRect screen = frame->screen()->availableGeometry();
    const auto escape = [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); };

    for (const QPoint at : {QPoint(0, 0), QPoint(30, 200)}) {
        frame->move(at);
        AppHarness::Settle();
        const AboutSeen seen = RunAbout(h, escape);
        ASSERT_TRUE(seen.came);
        const QPoint offset = seen.box.center() - frame->frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 2) << at.x() << "," << at.y();
    }

    frame->move(screen.right() - frame->width() / 2, screen.bottom() - frame->height() / 2);
    AppHarness::Settle();
    const AboutSeen corner = RunAbout(h, escape);
    ASSERT_TRUE(corner.came);
    EXPECT_TRUE(screen.contains(corner.box)) << corner.box.x() << "," << corner.box.y();
}

// F1 inside the box is not the main window's Help key: the page stays closed,
// also with a page there to open.
TEST(AboutBox, F1InTheBoxOpensNoHelpPage)
{
    const HelpFolder folder(true);
    ASSERT_TRUE(folder.Ready());
    const UrlOpenRecorder opened;
    AppHarness h;
    const AboutSeen seen = RunAbout(h, [](QWidget* box) {
        QTest::keyClick(box, Qt::Key_F1);
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_F1);
        AppHarness::Settle();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_TRUE(seen.came);
    EXPECT_TRUE(opened.Urls().isEmpty());
}
