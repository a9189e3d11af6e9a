#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

#include "platform/CWnd.h"
#include "platform/MessageMap.h"
#include "platform/window/WindowClass.h"
#include "tests/support/WindowProbe.h"

namespace {

struct Char {
    UINT ch;
    UINT repeats;
    UINT flags;
    bool operator==(const Char&) const = default;
};

// A window that records the characters and activations it is sent.
class KeyProbe : public CWnd {
public:
    std::vector<Char> m_chars;
    std::vector<UINT> m_activations;

    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        m_chars.push_back({nChar, nRepCnt, nFlags});
        CWnd::OnChar(nChar, nRepCnt, nFlags);
    }
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
    {
        m_activations.push_back(nState);
        CWnd::OnActivate(nState, pWndOther, bMinimized);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeyProbe, CWnd)
    ON_WM_CHAR()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

// A top-level window with one child that holds the keyboard focus.
class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        const LPCSTR cls = AfxRegisterWndClass(0, COLOR_WINDOW + 1);
        m_top.CreateEx(0, cls, "top", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
        m_child.CreateEx(0, cls, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &m_top, 1);
        Top()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Top()));
        m_child.SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), Child());
    }
    QWidget* Top() const { return WindowProbe(&m_top).Widget(); }
    QWidget* Child() const { return WindowProbe(&m_child).Widget(); }

    KeyProbe m_top;
    KeyProbe m_child;
};

struct TypedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;          // UTF-8, as the toolkit types it
    std::vector<UINT> bytes;   // the WM_CHAR messages, in order
};

const TypedKey TypedKeys[] = {
    {"1", Qt::Key_1, Qt::NoModifier, "1", {'1'}},
    {"keypad 6", Qt::Key_6, Qt::KeypadModifier, "6", {'6'}},
    {"Shift+A", Qt::Key_A, Qt::ShiftModifier, "A", {'A'}},
    {"Return", Qt::Key_Return, Qt::NoModifier, "\r", {'\r'}},
    {"half-width katakana", Qt::Key_unknown, Qt::NoModifier, "ｱ", {0xB1}},
    {"hiragana", Qt::Key_unknown, Qt::NoModifier, "あ", {0x82, 0xA0}},
    {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, "1", {}},
    {"Alt+1", Qt::Key_1, Qt::AltModifier, "1", {}},
    {"F2", Qt::Key_F2, Qt::NoModifier, "", {}},
    {"keypad End", Qt::Key_End, Qt::KeypadModifier, "", {}},
};

}  // namespace

// Guards against keys that type nothing or the wrong bytes, and against Ctrl
// and Alt combinations (a menu's, a command's) arriving as text: a typed key
// is one WM_CHAR per CP932 byte, to the focused window only.
TEST_F(WindowKeys, TypedKeysArriveAsTheirCp932BytesAtTheFocusedWindowOnly)
{
    for (const TypedKey& k : TypedKeys) {
        SCOPED_TRACE(k.name);
        m_child.m_chars.clear();
        QTest::sendKeyEvent(QTest::Click, Top()->windowHandle(), k.key, QString::fromUtf8(k.text),
                            k.modifiers);
        std::vector<Char> expected;
        for (UINT b : k.bytes)
            expected.push_back({b, 1, 0});
        EXPECT_EQ(m_child.m_chars, expected);
        EXPECT_TRUE(m_top.m_chars.empty()) << "the parent heard the key too";
    }
}

// Guards against auto-repeats that look like fresh presses.
TEST_F(WindowKeys, AnAutoRepeatCarriesTheRepeatFlag)
{
    QKeyEvent first(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), false);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), true);
    QApplication::sendEvent(Child(), &first);
    QApplication::sendEvent(Child(), &repeat);
    EXPECT_EQ(m_child.m_chars, (std::vector<Char>{{'3', 1, 0}, {'3', 1, KF_REPEAT}}));
}

// Guards against a top-level window that never hears of its activation, on
// which the frame's handing of the focus to its view depends.
TEST_F(WindowKeys, ATopLevelWindowIsToldOfItsActivationAndDeactivation)
{
    m_top.m_activations.clear();
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    Top()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Top()));
    EXPECT_EQ(m_top.m_activations, (std::vector<UINT>{WA_INACTIVE, WA_ACTIVE}));
    EXPECT_TRUE(m_child.m_activations.empty()) << "a child window is never activated";
}

// Guards against a child window that reads as an unnamed filler: its text is
// its name, and it reads with the description and the busy state it gives; a
// top-level window keeps its caption as its name.
TEST_F(WindowKeys, AChildWindowReadsAsItsTextAndItsDescription)
{
    QAccessibleInterface* child = QAccessible::queryAccessibleInterface(Child());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->text(QAccessible::Name), QStringLiteral("child"));
    m_child.SetWindowText("\x82\xA0 1");
    m_child.SetAccessibleDescription("\xB1\n2");
    EXPECT_EQ(child->text(QAccessible::Name), QString::fromUtf8("あ 1"));
    EXPECT_EQ(child->text(QAccessible::Description), QString::fromUtf8("ｱ\n2"));
    EXPECT_EQ(m_child.GetWindowText(), "\x82\xA0 1");
    EXPECT_FALSE(child->state().busy);
    m_child.SetAccessibleBusy(TRUE);
    EXPECT_TRUE(child->state().busy);
    EXPECT_TRUE(child->state().focused);

    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(Top());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(QAccessible::Name), QStringLiteral("top"));
}
