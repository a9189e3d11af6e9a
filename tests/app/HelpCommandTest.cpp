#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include "AppHarness.h"
#include "HelpFolder.h"
#include "tests/support/ModalDriver.h"
#include "app/CMainFrame.h"
#include "app/CTekRumPalvoApp.h"
#include "app/CTekRumPalvoView.h"
#include "platform/FrameworkIds.h"
#include "platform/Resources.h"
#include "tests/support/WindowProbe.h"
#include "tests/support/UrlOpenRecorder.h"

namespace {

// Help > ヘルプ, chosen with the keyboard as a user would.
void ChooseHelpFromTheMenu(AppHarness& h)
{
    QTest::keyClick(h.TopWindow(), Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_H);
    AppHarness::Settle();
}

// The framework's box that says where the page belongs: the application's
// title, a warning icon, modal to the main window.
::testing::AssertionResult IsTheHelpMessage(const modal::SeenBox& box, const AppHarness& h)
{
    const QString text = QString::fromUtf8("help.htmlを同じフォルダにおいてください。");
    if (!box.isMessageBox || box.title != QString("TekRumPalvo") || box.text != text ||
        box.icon != QMessageBox::Warning)
        return ::testing::AssertionFailure()
               << (box.isMessageBox ? "a message box" : "a box") << " titled \""
               << box.title.toStdString() << "\", icon " << box.icon << ", saying \""
               << box.text.toStdString() << "\"";
    if (box.parent.data() != h.FrameWidget())
        return ::testing::AssertionFailure() << "not modal to the main window";
    return ::testing::AssertionSuccess();
}

}  // namespace

// F1 and the menu item both hand the page in the current folder to the
// desktop's handler, each time (once the opener before has ended: one runs
// at a time), and show nothing of their own.
TEST(HelpCommand, PagePresentIsOpenedByF1AndByTheMenu)
{
    HelpFolder folder(true);
    ASSERT_TRUE(folder.Ready());
    UrlOpenRecorder opened;
    modal::BoxWatch boxes(modal::Boxes::EveryModalBox);
    AppHarness h;

    QTest::keyClick(h.TopWindow(), Qt::Key_F1);
    AppHarness::Settle();
    ASSERT_TRUE(UrlOpenRecorder::WaitForOpeners());
    ChooseHelpFromTheMenu(h);
    ASSERT_TRUE(UrlOpenRecorder::WaitForOpeners());
    QTest::keyClick(h.TopWindow(), Qt::Key_F1);
    AppHarness::Settle();

    EXPECT_EQ(opened.Urls(), QList<QUrl>({folder.PageUrl(), folder.PageUrl(), folder.PageUrl()}));
    EXPECT_TRUE(boxes.Seen().empty());
}

// The page beside the program does not count: only the current folder is
// looked in, so from another folder Help says where the page belongs, with
// the framework's box (application title, warning icon, modal to the main
// window), and says it again on every try.
TEST(HelpCommand, PageMissingShowsTheMessageOnEveryTry)
{
    HelpFolder folder(false);
    ASSERT_TRUE(folder.Ready());
    UrlOpenRecorder opened;
    AppHarness h;
    // The title start-up takes from string 57344, for a start-up that has not
    // derived it yet; the box must show that text.
    if (h.App().m_strAppName.empty())
        LoadResourceString(AFX_IDS_APP_TITLE, h.App().m_strAppName);
    // A click in the start strip while the box is up must not start a race.
    modal::BoxWatch boxes(modal::Boxes::EveryModalBox, [&h](QWidget*) {
        h.Click(5, 50);
        AppHarness::Settle();
    });

    // The main window has the keyboard again after each box: no help from
    // the test in between.
    QTest::keyClick(h.TopWindow(), Qt::Key_F1);
    AppHarness::Settle();
    ChooseHelpFromTheMenu(h);
    QTest::keyClick(h.TopWindow(), Qt::Key_F1);
    AppHarness::Settle();

    ASSERT_EQ(boxes.Seen().size(), 3u);
    for (const modal::SeenBox& box : boxes.Seen())
        EXPECT_TRUE(IsTheHelpMessage(box, h));
    EXPECT_TRUE(opened.Urls().isEmpty());
    EXPECT_TRUE(!WindowProbe(h.View()).HasTimers()) << "a click went past the box";
    EXPECT_NE(h.Frame(), nullptr);
}

// A help.html that is not a page: a folder goes to the desktop as the shell
// opens a folder, a dangling link is a missing page and gets the message.
// Guards against a hang or a crash on what stands under the page's name.
TEST(HelpCommand, WhatStandsUnderThePagesNameGetsTheDesktopOrTheMessage)
{
    struct Row {
        const char* what;
        bool (*make)();
        bool opened;
    };
    const Row rows[] = {
        {"a folder", [] { return QDir().mkdir(QStringLiteral("help.html")); }, true},
        {"a dangling link",
         [] { return QFile::link(QStringLiteral("gone.html"), QStringLiteral("help.html")); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HelpFolder folder(false);
        ASSERT_TRUE(folder.Ready());
        ASSERT_TRUE(row.make());
        UrlOpenRecorder opened;
        modal::BoxWatch boxes(modal::Boxes::EveryModalBox);
        AppHarness h;
        QTest::keyClick(h.TopWindow(), Qt::Key_F1);
        AppHarness::Settle();
        EXPECT_EQ(opened.Urls(), row.opened ? QList<QUrl>{folder.PageUrl()} : QList<QUrl>());
        ASSERT_EQ(boxes.Seen().size(), row.opened ? 0u : 1u);
        if (!row.opened) {
            EXPECT_EQ(boxes.Seen().front().text,
                      QString::fromUtf8("help.htmlを同じフォルダにおいてください。"));
        }
        EXPECT_NE(h.Frame(), nullptr);
    }
}

// The desktop's opener is started but cannot show the page (no handler for
// the type, a handler that failed): the same message as a missing page, once
// for each F1, after the opener has ended. An opener that ends well shows
// nothing.
TEST(HelpCommand, OpenerThatFailsShowsTheMessageOncePerPress)
{
    struct Row {
        int exitCode;
        std::size_t boxesPerPress;
    };
    for (const Row row : {Row{0, 0}, Row{3, 1}, Row{4, 1}}) {
        SCOPED_TRACE(row.exitCode);
        HelpFolder folder(true);
        ASSERT_TRUE(folder.Ready());
        const UrlOpenRecorder opened(row.exitCode);
        modal::BoxWatch boxes(modal::Boxes::EveryModalBox);
        AppHarness h;
        for (std::size_t presses = 1; presses <= 2; ++presses) {
            QTest::keyClick(h.TopWindow(), Qt::Key_F1);
            ASSERT_EQ(opened.Urls().size(), presses);  // the opener has ended
            AppHarness::Settle();
            ASSERT_EQ(boxes.Seen().size(), presses * row.boxesPerPress);
        }
        for (const modal::SeenBox& box : boxes.Seen())
            EXPECT_TRUE(IsTheHelpMessage(box, h));
        EXPECT_NE(h.Frame(), nullptr);
    }
}

// An opener that is still running (it may wait for the browser it started)
// has succeeded: no message, a race runs meanwhile, and once the opener ends
// the program has reaped it.
TEST(HelpCommand, OpenerStillRunningIsSuccessAndTheProgramGoesOn)
{
    HelpFolder folder(true);
    ASSERT_TRUE(folder.Ready());
    const UrlOpenRecorder opened(0, 2);
    modal::BoxWatch boxes(modal::Boxes::EveryModalBox);
    AppHarness h;
    QTest::keyClick(h.TopWindow(), Qt::Key_F1);
    h.Click(5, 50);
    AppHarness::Settle();
    EXPECT_FALSE(UrlOpenRecorder::NoChildLeft()) << "the opener is not running";
    EXPECT_TRUE(WindowProbe(h.View()).HasTimers()) << "the click started no race";
    EXPECT_TRUE(boxes.Seen().empty());

    ASSERT_TRUE(UrlOpenRecorder::WaitForOpeners()) << "the opener was left a zombie";
    EXPECT_EQ(opened.Urls(), QList<QUrl>{folder.PageUrl()});
    AppHarness::Settle();
    EXPECT_TRUE(boxes.Seen().empty());
}
