#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "ModalBoxWatcher.h"
#include "SceneReference.h"
#include "ViewFixture.h"
#include "app/CMainFrame.h"
#include "app/CTekRumPalvoView.h"
#include "platform/FrameworkIds.h"
#include "race/Race.h"
#include "tests/support/ModalDriver.h"

namespace {

struct RacerKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int racer;
};

const RacerKey RacerKeys[] = {
    {"1", Qt::Key_1, Qt::NoModifier, 1},
    {"2", Qt::Key_2, Qt::NoModifier, 2},
    {"3", Qt::Key_3, Qt::NoModifier, 3},
    {"4", Qt::Key_4, Qt::NoModifier, 4},
    {"5", Qt::Key_5, Qt::NoModifier, 5},
    {"6", Qt::Key_6, Qt::NoModifier, 6},
    {"keypad 1", Qt::Key_1, Qt::KeypadModifier, 1},
    {"keypad 2", Qt::Key_2, Qt::KeypadModifier, 2},
    {"keypad 3", Qt::Key_3, Qt::KeypadModifier, 3},
    {"keypad 4", Qt::Key_4, Qt::KeypadModifier, 4},
    {"keypad 5", Qt::Key_5, Qt::KeypadModifier, 5},
    {"keypad 6", Qt::Key_6, Qt::KeypadModifier, 6},
};

struct OtherKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;  // what the key types; nullptr: the toolkit's own
};

// Keys next to the six, the keypad without Num Lock (End for 1), the digits
// with Shift (which type '!' and '"' instead), Ctrl or Alt, and keys that type
// controls.
const OtherKey OtherKeys[] = {
    {"0", Qt::Key_0, Qt::NoModifier, nullptr},
    {"7", Qt::Key_7, Qt::NoModifier, nullptr},
    {"9", Qt::Key_9, Qt::NoModifier, nullptr},
    {"keypad 0", Qt::Key_0, Qt::KeypadModifier, nullptr},
    {"keypad 7", Qt::Key_7, Qt::KeypadModifier, nullptr},
    {"keypad End", Qt::Key_End, Qt::KeypadModifier, ""},
    {"Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, "!"},
    {"Shift+2", Qt::Key_QuoteDbl, Qt::ShiftModifier, "\""},
    {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, "1"},
    {"Alt+1", Qt::Key_1, Qt::AltModifier, "1"},
    {"A", Qt::Key_A, Qt::NoModifier, nullptr},
    {"Space", Qt::Key_Space, Qt::NoModifier, nullptr},
    {"Return", Qt::Key_Return, Qt::NoModifier, "\r"},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t"},
    {"F2", Qt::Key_F2, Qt::NoModifier, ""},
    {"Up", Qt::Key_Up, Qt::NoModifier, ""},
};

using ViewKeys = ViewFixture;

void Press(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text)
{
    if (text)
        QTest::sendKeyEvent(QTest::Click, window, key, QString::fromLatin1(text), modifiers);
    else
        QTest::keyClick(window, key, modifiers);
}

// What a start click leaves behind for the next tick: the choice, the
// counter, every racer and the generator's next draws.
std::vector<long long> Started(const RaceState& race, RaceRandom random)
{
    std::vector<long long> s{race.chosenRacer, race.finishedCount};
    for (const RacerState& r : race.racers)
        s.insert(s.end(), {static_cast<long long>(r.position), r.speed, r.settled, r.place});
    for (int i = 0; i < 8; ++i)
        s.push_back(random.Next());
    return s;
}

}  // namespace

// Guards against a key that picks the wrong car, ignores the keypad, takes a
// seed of its own or leaves the timer alone: each key must leave the race
// exactly as a click in the middle of its lane with the same clock does.
TEST_F(ViewKeys, EachOfTheSixKeysStartsARaceWithThatCarAsAClickInItsLane)
{
    int seconds = 1000;
    for (const RacerKey& k : RacerKeys) {
        SCOPED_TRACE(k.name);
        Race() = RaceState{};
        H().View()->KillTimer(CTekRumPalvoView::RaceTimerId);
        m_seconds = ++seconds;
        const int reads = m_clockReads;

        QTest::keyClick(H().TopWindow(), k.key, k.modifiers);

        EXPECT_EQ(m_clockReads, reads + 1) << "the seed comes from the clock, once";
        EXPECT_NE(H().ViewTimer(CTekRumPalvoView::RaceTimerId), 0);
        EXPECT_EQ(Race().chosenRacer, k.racer);

        RaceState clicked;
        RaceRandom random;
        ASSERT_TRUE(StartClick(clicked, random, StripX, LaneY(k.racer),
                               static_cast<std::uint32_t>(m_seconds)));
        EXPECT_EQ(Started(Race(), TheRaceRandom()), Started(clicked, random));
    }
}

// Guards against a key outside the six, or one of them with Ctrl or Alt held
// or typed as another character, that starts, stops or redraws anything.
TEST_F(ViewKeys, NoOtherKeyStartsAnything)
{
    ModalBoxWatcher boxes;
    AppHarness::Settle();
    const QImage before = H().Surface().copy();
    for (const OtherKey& k : OtherKeys) {
        SCOPED_TRACE(k.name);
        Press(H().TopWindow(), k.key, k.modifiers, k.text);
        AppHarness::Settle();
        EXPECT_EQ(m_clockReads, 0);
        EXPECT_EQ(H().ViewTimer(CTekRumPalvoView::RaceTimerId), 0);
        EXPECT_EQ(Race().chosenRacer, 0);
        EXPECT_EQ(DifferingPixels(H().Surface(), before, before.rect()), 0);
    }
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(QApplication::focusWidget(), H().ViewWidget()) << "a key took the focus away";
}

// Guards against a key during or after a race that only reseeds it or is
// ignored: it starts a fresh race, as a click in the strip does, and that
// race runs to its end.
TEST_F(ViewKeys, AKeyDuringOrAfterARaceStartsAFreshRace)
{
    QTest::keyClick(H().TopWindow(), Qt::Key_2);
    ASSERT_TRUE(RunUntilAllPast(300));

    m_seconds = 1;
    QTest::keyClick(H().TopWindow(), Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(Race().chosenRacer, 5);
    EXPECT_EQ(Race().finishedCount, 0);
    for (const RacerState& r : Race().racers)
        EXPECT_LE(r.position, 10.0f) << "a racer kept its position";
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(Places(), PlacesSeed1);

    m_seconds = 0;
    QTest::keyClick(H().TopWindow(), Qt::Key_3);
    EXPECT_NE(H().ViewTimer(CTekRumPalvoView::RaceTimerId), 0);
    ASSERT_TRUE(RunToTheEnd()) << "the race after the board never ended";
    EXPECT_EQ(Places(), PlacesSeed0);
    EXPECT_EQ(Race().chosenRacer, 3);
}

// Guards against a held key restarting the race with every auto-repeat, so
// that it could never get far: a held key is one press.
TEST_F(ViewKeys, AHeldKeyIsOnePress)
{
    QWidget* view = H().ViewWidget();
    QKeyEvent first(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"), false);
    QApplication::sendEvent(view, &first);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"), true);
        QApplication::sendEvent(view, &repeat);
    }
    EXPECT_EQ(m_clockReads, 1);
    EXPECT_EQ(Race().chosenRacer, 4);
}

// Guards against a view that loses the keyboard for good: it has the focus
// when the window is first active, and again after a box and after another
// window were in front, so that the keys start a race at once.
TEST_F(ViewKeys, TheViewHasTheFocusWheneverTheWindowIsActivated)
{
    EXPECT_EQ(QApplication::focusWidget(), H().ViewWidget());

    const modal::OnNext closer([](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
    H().Frame()->RouteCommand(ID_APP_ABOUT);
    ASSERT_TRUE(closer.Ran());
    ASSERT_TRUE(AppHarness::WaitFor([&] { return QApplication::activeWindow() == H().FrameWidget(); }));
    EXPECT_EQ(QApplication::focusWidget(), H().ViewWidget()) << "after the About box";

    {
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(AppHarness::WaitFor([&] { return QApplication::activeWindow() == &other; }));
        // The frame's own focus, as a click on its menu bar or edge would leave it.
        H().FrameWidget()->setFocus();
    }
    H().FrameWidget()->activateWindow();
    ASSERT_TRUE(AppHarness::WaitFor([&] { return QApplication::activeWindow() == H().FrameWidget(); }));
    EXPECT_EQ(QApplication::focusWidget(), H().ViewWidget()) << "after another window";

    QTest::keyClick(H().TopWindow(), Qt::Key_6);
    EXPECT_EQ(Race().chosenRacer, 6);
}

// Guards against a key reaching the view while the About box is up: the box
// has the keyboard, and the race does not start behind it.
TEST_F(ViewKeys, KeysGoToTheAboutBoxWhileItIsUp)
{
    bool pressed = false;
    const modal::OnNext closer([&](QWidget* box) {
        QTest::keyClick(box->windowHandle(), Qt::Key_1);
        QTest::keyClick(H().TopWindow(), Qt::Key_1);
        pressed = true;
        static_cast<QDialog*>(box)->reject();
    });
    H().Frame()->RouteCommand(ID_APP_ABOUT);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(m_clockReads, 0);
    EXPECT_EQ(Race().chosenRacer, 0);
}
