#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <vector>

#include "platform/CCmdUI.h"
#include "platform/CFrameWnd.h"
#include "platform/framework/FrameMenu.h"
#include "platform/framework/FrameResources.h"
#include "platform/FrameworkIds.h"
#include "tests/support/WindowProbe.h"
#include "res/resource.h"
#include "tests/support/EventLoop.h"

namespace {

// A frame that handles every command of the main frame's keys and menu
// except About, and records what reaches it.
class RecordingFrame : public CFrameWnd {
public:
    std::vector<UINT> received;
    bool saveEnabled = true;

    void Record(UINT id) { received.push_back(id); }
    void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(saveEnabled); }

    DECLARE_MESSAGE_MAP()
};

#define RECORD_COMMAND(id)                                                          \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id),                                 \
     [](CCmdTarget* t, const MessageArgs& a) -> LRESULT {                           \
         static_cast<RecordingFrame*>(t)->Record(static_cast<UINT>(a.wParam));      \
         return 0;                                                                  \
     }},

BEGIN_MESSAGE_MAP(RecordingFrame, CFrameWnd)
    RECORD_COMMAND(ID_EDIT_COPY)
    RECORD_COMMAND(ID_EDIT_CUT)
    RECORD_COMMAND(ID_EDIT_PASTE)
    RECORD_COMMAND(ID_EDIT_UNDO)
    RECORD_COMMAND(ID_FILE_NEW)
    RECORD_COMMAND(ID_FILE_OPEN)
    RECORD_COMMAND(ID_FILE_SAVE)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, &RecordingFrame::OnUpdateSave)
    RECORD_COMMAND(ID_HELP_PAGE)
    RECORD_COMMAND(ID_NEXT_PANE)
    RECORD_COMMAND(ID_PREV_PANE)
    RECORD_COMMAND(ID_APP_EXIT)
END_MESSAGE_MAP()

// The frame made from the main frame's resource id, shown and active.
class FrameCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new RecordingFrame;
        ASSERT_TRUE(m_frame->LoadFrame(IDR_MAINFRAME, WS_SYSMENU | WS_MINIMIZEBOX));
        m_frame->ShowWindow(SW_SHOW);
        Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Widget()));
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        m_frame->DestroyWindow();  // deletes the frame
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    WindowWidget* Widget() const { return WindowProbe(m_frame).Widget(); }
    QWindow* Window() const { return Widget()->windowHandle(); }
    QMenuBar* Bar() const { return Widget()->MenuBar(); }

    // Opens a popup of the bar with its mnemonic, as the user would.
    QMenu* OpenWithAlt(Qt::Key mnemonic)
    {
        QTest::keyClick(Window(), mnemonic, Qt::AltModifier);
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            return nullptr;
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static void Settle() { testloop::Settle(3); }

    RecordingFrame* m_frame = nullptr;
};

struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    UINT command;
    const char* name;
};

const KeyCase mainFrameKeys[] = {
    {Qt::Key_C, Qt::ControlModifier, ID_EDIT_COPY, "Ctrl+C"},
    {Qt::Key_N, Qt::ControlModifier, ID_FILE_NEW, "Ctrl+N"},
    {Qt::Key_O, Qt::ControlModifier, ID_FILE_OPEN, "Ctrl+O"},
    {Qt::Key_S, Qt::ControlModifier, ID_FILE_SAVE, "Ctrl+S"},
    {Qt::Key_V, Qt::ControlModifier, ID_EDIT_PASTE, "Ctrl+V"},
    {Qt::Key_Backspace, Qt::AltModifier, ID_EDIT_UNDO, "Alt+Backspace"},
    {Qt::Key_Delete, Qt::ShiftModifier, ID_EDIT_CUT, "Shift+Delete"},
    {Qt::Key_F1, Qt::NoModifier, ID_HELP_PAGE, "F1"},
    {Qt::Key_F6, Qt::NoModifier, ID_NEXT_PANE, "F6"},
    {Qt::Key_F6, Qt::ShiftModifier, ID_PREV_PANE, "Shift+F6"},
    {Qt::Key_Insert, Qt::ControlModifier, ID_EDIT_COPY, "Ctrl+Insert"},
    {Qt::Key_Insert, Qt::ShiftModifier, ID_EDIT_PASTE, "Shift+Insert"},
    {Qt::Key_X, Qt::ControlModifier, ID_EDIT_CUT, "Ctrl+X"},
    {Qt::Key_Z, Qt::ControlModifier, ID_EDIT_UNDO, "Ctrl+Z"},
};

}  // namespace

// Each key sends its own command, once: a swapped row, a lost modifier or a
// menu item that also owns the key (F1) would show here.
TEST_F(FrameCommands, EveryAcceleratorSendsItsCommandOnce)
{
    for (const KeyCase& k : mainFrameKeys) {
        SCOPED_TRACE(k.name);
        m_frame->received.clear();
        QTest::keyClick(Window(), k.key, k.modifiers);
        Settle();
        EXPECT_EQ(m_frame->received, std::vector<UINT>{k.command});
    }
    // Keys that are not in the table send nothing.
    m_frame->received.clear();
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_A, Qt::Key_Delete, Qt::Key_Insert})
        QTest::keyClick(Window(), key);
    QTest::keyClick(Window(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_TRUE(m_frame->received.empty());
}

// Holding F1 down: the keyboard's repeats are presses of their own.
TEST_F(FrameCommands, HeldKeyRepeatsTheCommand)
{
    QTest::simulateEvent(Window(), true, Qt::Key_F1, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(Window(), true, Qt::Key_F1, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(Window(), true, Qt::Key_F1, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(Window(), false, Qt::Key_F1, Qt::NoModifier, QString(), false);
    Settle();
    EXPECT_EQ(m_frame->received, (std::vector<UINT>{ID_HELP_PAGE, ID_HELP_PAGE, ID_HELP_PAGE}));
}

// The update query comes first: a command its handler disables is not sent.
TEST_F(FrameCommands, DisabledCommandIsNotSent)
{
    m_frame->saveEnabled = false;
    QTest::keyClick(Window(), Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(m_frame->received.empty());
}

// An open menu has the keyboard: F1 there is no Help, Ctrl+N no New.
TEST_F(FrameCommands, KeysDoNothingWhileAMenuIsOpen)
{
    QMenu* popup = OpenWithAlt(Qt::Key_F);
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup->windowHandle(), Qt::Key_F1);
    QTest::keyClick(popup->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(Window(), Qt::Key_F1);
    Settle();
    EXPECT_TRUE(m_frame->received.empty());
    EXPECT_EQ(QApplication::activePopupWidget(), popup) << "the keys closed the menu";
}

// A modal box in front has the keyboard; the frame's keys wait until it is gone.
TEST_F(FrameCommands, KeysDoNothingWhileAModalBoxIsUp)
{
    QDialog box(Widget());
    box.setWindowModality(Qt::WindowModal);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(box.windowHandle(), Qt::Key_F1);
    QTest::keyClick(Window(), Qt::Key_F1);
    QTest::keyClick(Window(), Qt::Key_O, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(m_frame->received.empty());

    box.close();
    Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Widget()));
    QTest::keyClick(Window(), Qt::Key_F1);
    Settle();
    EXPECT_EQ(m_frame->received, std::vector<UINT>{ID_HELP_PAGE});
}

// The bar shows the resource as it stands: its popups and items in order, the
// mnemonics, the F1 label, each item's command; no item owns a key.
TEST_F(FrameCommands, MenuBarShowsTheMenuResource)
{
    ASSERT_NE(Bar(), nullptr);
    EXPECT_FALSE(Bar()->isNativeMenuBar());
    const QList<QAction*> popups = Bar()->actions();
    ASSERT_EQ(popups.size(), 2);
    EXPECT_EQ(popups[0]->text(), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
    EXPECT_EQ(popups[1]->text(), QString::fromUtf8("ﾍﾙﾌﾟ(&H)"));
    EXPECT_EQ(QKeySequence::mnemonic(popups[0]->text()), QKeySequence("Alt+F"));
    EXPECT_EQ(QKeySequence::mnemonic(popups[1]->text()), QKeySequence("Alt+H"));

    struct Item {
        const char* text;  // nullptr: a separator
        UINT command;
        const char* mnemonic;
    };
    const std::vector<std::vector<Item>> expected = {
        {{"ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", ID_APP_EXIT, "Alt+X"}},
        {{"ヘルプ(&H)\tF1", ID_HELP_PAGE, "Alt+H"},
         {nullptr, 0, nullptr},
         {"TekRumPalvo のﾊﾞｰｼﾞｮﾝ情報(&A)...", ID_APP_ABOUT, "Alt+A"}},
    };
    for (std::size_t p = 0; p < expected.size(); ++p) {
        ASSERT_NE(popups[p]->menu(), nullptr);
        const QList<QAction*> items = popups[p]->menu()->actions();
        ASSERT_EQ(static_cast<std::size_t>(items.size()), expected[p].size());
        for (std::size_t i = 0; i < expected[p].size(); ++i) {
            const Item& e = expected[p][i];
            SCOPED_TRACE(e.text ? e.text : "separator");
            EXPECT_EQ(items[i]->isSeparator(), e.text == nullptr);
            if (!e.text)
                continue;
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(e.text));
            EXPECT_EQ(items[i]->data().toUInt(), e.command);
            EXPECT_EQ(QKeySequence::mnemonic(items[i]->text()), QKeySequence(e.mnemonic));
            EXPECT_TRUE(items[i]->shortcut().isEmpty());
            EXPECT_TRUE(items[i]->isVisible());
            EXPECT_FALSE(items[i]->isCheckable());
        }
    }
}

// The bar sits inside the window, above the client area, which starts below it.
TEST_F(FrameCommands, MenuBarTakesItsHeightFromTheClientArea)
{
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(Bar()->width(), Widget()->width());
    EXPECT_GT(Bar()->height(), 0);
    CRect client;
    m_frame->GetClientRect(&client);
    const int border = WindowProbe(m_frame).BorderWidth();
    EXPECT_EQ(client.Height(), Widget()->height() - Bar()->height() - 2 * border);
    EXPECT_EQ(WindowProbe(m_frame).ClientRectInWidget().top(), Bar()->height() + border);
}

// Alt+H then H: the item's command, once, and the menu closed.
TEST_F(FrameCommands, ItemChosenWithItsMnemonicSendsItsCommand)
{
    QMenu* popup = OpenWithAlt(Qt::Key_H);
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup->windowHandle(), Qt::Key_H);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_frame->received.empty(); }));
    Settle();
    EXPECT_EQ(m_frame->received, std::vector<UINT>{ID_HELP_PAGE});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Items nobody handles are greyed when the popup opens (About has no handler
// here); an update handler decides for its own command, afresh at each opening.
TEST_F(FrameCommands, PopupAsksTheRouteForEachItemWhenItOpens)
{
    static constexpr MenuItemResource items[] = {
        {MenuItemKind::Command, u"Save", ID_FILE_SAVE},
        {MenuItemKind::Separator, {}, 0},
        {MenuItemKind::Command, u"About", ID_APP_ABOUT},
        {MenuItemKind::Command, u"Help", ID_HELP_PAGE},
    };
    static constexpr MenuPopupResource popups[] = {{u"&Test", items}};
    const MenuResource resource{1, popups};
    QMenuBar* bar = BuildFrameMenuBar(*Widget(), resource, CommandRouteOf(*m_frame));
    ASSERT_NE(bar, nullptr);
    Widget()->SetMenuBar(bar);
    QMenu* menu = bar->actions().front()->menu();
    const QList<QAction*> actions = menu->actions();

    auto openAndRead = [&] {
        bar->setActiveAction(bar->actions().front());
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        std::vector<bool> enabled;
        for (QAction* a : actions)
            if (!a->isSeparator())
                enabled.push_back(a->isEnabled());
        menu->close();
        EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
        return enabled;
    };
    EXPECT_EQ(openAndRead(), (std::vector<bool>{true, false, true}));
    m_frame->saveEnabled = false;
    EXPECT_EQ(openAndRead(), (std::vector<bool>{false, false, true}));
    m_frame->saveEnabled = true;
    EXPECT_EQ(openAndRead(), (std::vector<bool>{true, false, true}));
}
