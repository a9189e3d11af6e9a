#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "ViewFixture.h"
#include "app/CTekRumPalvoView.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const IdleDescription =
    "1:ミカ・ケロ\n"
    "2:ムカエル・シューマイ\n"
    "3:ミナ・ハックション\n"
    "4:カフンショウ・ノ・キセツ\n"
    "5:ダンダン・ニホンゴニ・ナッテキタ\n"
    "6:モウ・パロディーガ・オモイツカナイ\n"
    "ｷｰﾎﾞｰﾄﾞの1から6でも選べます";

// The race seeded with 0 ends 2, 4, 6, 1, 3, 5. Each row says its place in
// words, and the chosen car's that it is the user's, before the mark.
const char* const BoardSeed0Chosen2 =
    "いちばん あなたのくるま ◎2:ムカエル・シューマイ\n"
    "にばん 4:カフンショウ・ノ・キセツ\n"
    "さんばん 6:モウ・パロディーガ・オモイツカナイ\n"
    "よんばん 1:ミカ・ケロ\n"
    "ごばん 3:ミナ・ハックション\n"
    "ろくばん 5:ダンダン・ニホンゴニ・ナッテキタ\n"
    "結果：大吉　全然止まらず回線の状態も良いでしょう";

const char* const BoardSeed0Chosen5 =
    "いちばん 2:ムカエル・シューマイ\n"
    "にばん 4:カフンショウ・ノ・キセツ\n"
    "さんばん 6:モウ・パロディーガ・オモイツカナイ\n"
    "よんばん 1:ミカ・ケロ\n"
    "ごばん 3:ミナ・ハックション\n"
    "ろくばん あなたのくるま ◎5:ダンダン・ニホンゴニ・ナッテキタ\n"
    "結果:大凶　ﾏｳｽもｷｰﾎﾞｰﾄﾞも利かなくなってｼｽﾃﾑｽﾋﾟｰｶｰはﾌﾟﾂﾌﾟﾂ言い出す最悪の状況になるでしょう";

const char* const BoardSeed0NoneChosen =
    "いちばん 2:ムカエル・シューマイ\n"
    "にばん 4:カフンショウ・ノ・キセツ\n"
    "さんばん 6:モウ・パロディーガ・オモイツカナイ\n"
    "よんばん 1:ミカ・ケロ\n"
    "ごばん 3:ミナ・ハックション\n"
    "ろくばん 5:ダンダン・ニホンゴニ・ナッテキタ\n"
    "結果：なし　車を選んでいません　ｸﾘｯｸか1から6のｷｰで車を選べます";

class ViewAccessibility : public ViewFixture {
protected:
    QAccessibleInterface* Reading() { return QAccessible::queryAccessibleInterface(H().ViewWidget()); }
    QString Name() { return Reading()->text(QAccessible::Name); }
    QString Description() { return Reading()->text(QAccessible::Description); }
    bool Busy() { return Reading()->state().busy; }
};

}  // namespace

// Guards against a view that reads as an unnamed filler: before any race it
// reads as the prompt line, the six names and how the keys choose a car.
TEST_F(ViewAccessibility, TheWaitingPictureReadsAsThePromptTheNamesAndTheKeys)
{
    ASSERT_NE(Reading(), nullptr);
    EXPECT_EQ(Reading()->role(), QAccessible::Client);
    EXPECT_EQ(Name(), U("どれが一番になるでしょう 今回のﾊﾟｿｺﾝのこれからが分かります(?)"));
    EXPECT_EQ(Description(), U(IdleDescription));
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(Reading()->state().focusable);
    EXPECT_TRUE(Reading()->state().focused);
}

// Guards against a board that a screen reader cannot read: while the race
// runs the view is busy and named by the chosen car; once the board is on the
// screen the view reads as the board, names in finishing order with their
// places in words, the chosen one said to be the user's and marked, and then
// the fortune. (That the change is announced is
// seen on the real accessibility bus, in the desktop tests: without a bridge
// the toolkit drops its events.)
TEST_F(ViewAccessibility, AfterARaceStartedByAKeyTheViewReadsAsTheBoard)
{
    QTest::keyClick(H().TopWindow(), Qt::Key_2);
    EXPECT_TRUE(Busy());
    EXPECT_EQ(Name(), U("2:ムカエル・シューマイ"));
    EXPECT_EQ(Description(), QString());

    ASSERT_TRUE(RunToTheEnd());
    EXPECT_FALSE(Busy());
    EXPECT_EQ(Name(), U("ＲＥＳＵＬＴ"));
    EXPECT_EQ(Description(), U(BoardSeed0Chosen2));

    // A repaint draws the waiting picture but leaves the board's reading, so
    // that a screen reader can still read the fortune.
    H().View()->Invalidate();
    AppHarness::Settle();
    EXPECT_EQ(Description(), U(BoardSeed0Chosen2));
}

// Guards against the mark on the wrong row and the fortune of the wrong
// place: the chosen car finished last.
TEST_F(ViewAccessibility, TheBoardMarksTheChosenCarWhereverItFinished)
{
    QTest::keyClick(H().TopWindow(), Qt::Key_5);
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(Description(), U(BoardSeed0Chosen5));
}

// Guards against a board without a fortune that a screen reader reads as a
// bare list: a first click between two cars (the boundary row 38) races with
// no car chosen, and the board reads, after the names, the line it draws in
// the fortune's place.
TEST_F(ViewAccessibility, ABoardWithNoCarChosenReadsWhyThereIsNoFortune)
{
    H().Click(5, 38);
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(Description(), U(BoardSeed0NoneChosen));
}
