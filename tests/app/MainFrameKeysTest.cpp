#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QPointer>
#include <QWindow>

#include "AppHarness.h"
#include "HelpFolder.h"
#include "tests/support/ModalDriver.h"
#include "app/CMainFrame.h"
#include "app/CTekRumPalvoApp.h"
#include "app/CTekRumPalvoView.h"
#include "app/ProgramRace.h"
#include "platform/CDocument.h"
#include "platform/Clock.h"
#include "platform/FrameworkIds.h"
#include "platform/Resources.h"
#include "platform/window/WindowWidget.h"
#include "race/Race.h"
#include "res/resource.h"
#include "tests/support/UrlOpenRecorder.h"

namespace {

enum class Effect { Nothing, OpensHelp, NewDocument };

struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    UINT command;
    Effect effect;
    const char* name;
};

// The keys of the table whose effect is this program's own; Ctrl+O and
// Ctrl+S open the document's dialogs and are tested with them.
const KeyCase keys[] = {
    {Qt::Key_C, Qt::ControlModifier, ID_EDIT_COPY, Effect::Nothing, "Ctrl+C"},
    {Qt::Key_Insert, Qt::ControlModifier, ID_EDIT_COPY, Effect::Nothing, "Ctrl+Insert"},
    {Qt::Key_X, Qt::ControlModifier, ID_EDIT_CUT, Effect::Nothing, "Ctrl+X"},
    {Qt::Key_Delete, Qt::ShiftModifier, ID_EDIT_CUT, Effect::Nothing, "Shift+Delete"},
    {Qt::Key_V, Qt::ControlModifier, ID_EDIT_PASTE, Effect::Nothing, "Ctrl+V"},
    {Qt::Key_Insert, Qt::ShiftModifier, ID_EDIT_PASTE, Effect::Nothing, "Shift+Insert"},
    {Qt::Key_Z, Qt::ControlModifier, ID_EDIT_UNDO, Effect::Nothing, "Ctrl+Z"},
    {Qt::Key_Backspace, Qt::AltModifier, ID_EDIT_UNDO, Effect::Nothing, "Alt+Backspace"},
    {Qt::Key_F6, Qt::NoModifier, ID_NEXT_PANE, Effect::Nothing, "F6"},
    {Qt::Key_F6, Qt::ShiftModifier, ID_PREV_PANE, Effect::Nothing, "Shift+F6"},
    {Qt::Key_F1, Qt::NoModifier, ID_HELP_PAGE, Effect::OpensHelp, "F1"},
    {Qt::Key_N, Qt::ControlModifier, ID_FILE_NEW, Effect::NewDocument, "Ctrl+N"},
};

std::string Untitled()
{
    std::string title;
    LoadResourceString(AFX_IDS_UNTITLED, title);
    return title;
}

}  // namespace

// What each key does in the program: the edit keys and the pane keys nothing
// at all (no handler, no box, not a pixel), F1 the help page, Ctrl+N a new
// document.
TEST(MainFrameKeys, EachKeyHasItsEffectOrNone)
{
    HelpFolder folder(true);
    ASSERT_TRUE(folder.Ready());
    UrlOpenRecorder opened;
    modal::BoxWatch boxes(modal::Boxes::EveryModalBox);
    AppHarness h;
    ASSERT_NE(h.View(), nullptr);
    CDocument* doc = h.View()->GetDocument();
    ASSERT_NE(doc, nullptr);

    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.name);
        AppHarness::Settle();
        const QImage before = h.Surface().copy();
        const qsizetype urlsBefore = opened.Urls().size();
        doc->SetTitle("before");

        QTest::keyClick(h.TopWindow(), k.key, k.modifiers);
        AppHarness::Settle();

        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_EQ(opened.Urls().size(), urlsBefore + (k.effect == Effect::OpensHelp ? 1 : 0));
        EXPECT_EQ(doc->GetTitle(), k.effect == Effect::NewDocument ? Untitled() : "before");
        if (k.effect == Effect::Nothing) {
            EXPECT_FALSE(QueryCommandEnabled(*h.Frame(), k.command)) << "someone takes it";
            EXPECT_EQ(h.Surface(), before);
        }
    }
    EXPECT_EQ(h.View()->GetDocument(), doc) << "the one document stays";
}

// The keys that do nothing leave a race alone: it runs to the same result as
// the same race without them, and no box interrupts it.
TEST(MainFrameKeys, KeysThatDoNothingLeaveARaceAlone)
{
    RaceState expected;
    RaceRandom random;
    ASSERT_TRUE(StartClick(expected, random, 5, 50, 0));
    while (!Tick(expected, random)) {
    }

    AfxSetClock([] { return 0; });
    modal::BoxWatch boxes(modal::Boxes::EveryModalBox);
    AppHarness h;
    h.Click(5, 50);
    ASSERT_EQ(TheRaceState().finishedCount, 0);
    int rounds = 0;
    QElapsedTimer clock;
    clock.start();
    while (TheRaceState().finishedCount < 6 && clock.elapsed() < 20000) {
        for (const KeyCase& k : keys)
            if (k.effect == Effect::Nothing)
                QTest::keyClick(h.TopWindow(), k.key, k.modifiers);
        QCoreApplication::processEvents();
        ++rounds;
    }
    AfxSetClock(nullptr);

    ASSERT_EQ(TheRaceState().finishedCount, 6);
    EXPECT_GT(rounds, 10) << "the keys were pressed while the race ran";
    EXPECT_EQ(TheRaceState().chosenRacer, expected.chosenRacer);
    for (int k = 0; k < RacerCount; ++k)
        EXPECT_EQ(TheRaceState().racers[k].place, expected.racers[k].place) << "racer " << k + 1;
    EXPECT_TRUE(boxes.Seen().empty());
}

// Every item of the program's menu has its handler, so none is greyed.
TEST(MainFrameKeys, MenuItemsWithHandlersAreEnabledWhenTheirPopupOpens)
{
    AppHarness h;
    auto* bar = static_cast<WindowWidget*>(h.FrameWidget())->MenuBar();
    ASSERT_NE(bar, nullptr);
    for (QAction* popupAction : bar->actions()) {
        QMenu* popup = popupAction->menu();
        ASSERT_NE(popup, nullptr);
        bar->setActiveAction(popupAction);
        ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }));
        for (QAction* item : popup->actions()) {
            if (item->isSeparator())
                continue;
            SCOPED_TRACE(item->text().toStdString());
            const UINT id = item->data().toUInt();
            // About's handler is the application's own; the item follows it.
            EXPECT_EQ(item->isEnabled(), QueryCommandEnabled(*h.Frame(), id));
            if (id != ID_APP_ABOUT) {
                EXPECT_TRUE(item->isEnabled());
            }
        }
        popup->close();
        ASSERT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }));
    }
}

// Alt+F opens ﾌｧｲﾙ and X then ends the program, as the close box would: the
// main window is gone and the document closed.
TEST(MainFrameKeys, AltFThenXExits)
{
    AppHarness h;
    QTest::keyClick(h.TopWindow(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
    QPointer<QWidget> frameWidget = h.FrameWidget();

    QTest::keyClick(popup->windowHandle(), Qt::Key_X);
    ASSERT_TRUE(AppHarness::WaitFor([&h] { return h.App().m_pMainWnd == nullptr; }));
    AppHarness::Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frameWidget.isNull() || !frameWidget->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
