#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>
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
// seen on the real accessibility bus, in the session tests: without a bridge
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

namespace {

// The view's text, line by line as a reader steps through it: from each
// line's start to the next one's.
QStringList LinesOf(QAccessibleTextInterface& text)
{
    QStringList lines;
    int offset = 0;
    while (offset < text.characterCount()) {
        int start = -1;
        int end = -1;
        const QString line = text.textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        EXPECT_EQ(start, offset) << line.toStdString();
        if (end <= offset)
            break;
        lines << line;
        offset = end;
    }
    return lines;
}

QStringList WithNewlines(const QString& whole)
{
    QStringList lines = whole.split(QChar('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        lines[i] += QChar('\n');
    return lines;
}

}  // namespace

// Guards against a view that a reader's review or a braille display cannot
// read: the view is a text whose lines are its name's line and then its
// description's, the waiting picture's and the board's alike, with the
// fortune alone on the last line; a reader steps to the line before and
// after any offset, and each line has a place of its own on the screen,
// lower than the line before it, so that a review sorts them as they are
// read.
TEST_F(ViewAccessibility, TheViewIsATextOfLinesWithTheFortuneLast)
{
    QAccessibleTextInterface* text = Reading()->textInterface();
    ASSERT_NE(text, nullptr);
    const QString idle = U("どれが一番になるでしょう 今回のﾊﾟｿｺﾝのこれからが分かります(?)\n") +
                         U(IdleDescription);
    EXPECT_EQ(text->text(0, text->characterCount()), idle);
    EXPECT_EQ(LinesOf(*text), WithNewlines(idle));

    QTest::keyClick(H().TopWindow(), Qt::Key_2);
    // While the race runs, only the chosen car's name.
    EXPECT_EQ(LinesOf(*text), QStringList{U("2:ムカエル・シューマイ")});
    ASSERT_TRUE(RunToTheEnd());
    const QString board = U("ＲＥＳＵＬＴ\n") + U(BoardSeed0Chosen2);
    const QStringList lines = LinesOf(*text);
    ASSERT_EQ(lines, WithNewlines(board));
    EXPECT_EQ(lines.last(), U("結果：大吉　全然止まらず回線の状態も良いでしょう"));

    const int count = text->characterCount();
    int start = -1;
    int end = -1;
    // The line before the end of the text, and the lines around the first.
    EXPECT_EQ(text->textBeforeOffset(count, QAccessible::LineBoundary, &start, &end), lines[6]);
    EXPECT_EQ(text->textAtOffset(count, QAccessible::LineBoundary, &start, &end), lines.last());
    EXPECT_EQ(end, count);
    EXPECT_EQ(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), lines[1]);
    EXPECT_EQ(text->textBeforeOffset(3, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(text->textAfterOffset(count, QAccessible::LineBoundary, &start, &end), QString());
    // The \n ends its own line.
    const int firstNewline = static_cast<int>(lines[0].size()) - 1;
    EXPECT_EQ(text->textAtOffset(firstNewline, QAccessible::LineBoundary, &start, &end), lines[0]);

    const QRect area = Reading()->rect();
    int lineStart = 0;
    int previousTop = area.top() - 1;
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        const QRect first = text->characterRect(lineStart);
        const QRect last = text->characterRect(lineStart + static_cast<int>(line.size()) - 1);
        EXPECT_TRUE(area.contains(first) && area.contains(last));
        EXPECT_GT(first.top(), previousTop);
        EXPECT_EQ(first.top(), last.top());
        EXPECT_LE(first.left(), last.left());
        EXPECT_EQ(text->offsetAtPoint(first.center()), lineStart);
        previousTop = first.bottom();
        lineStart += static_cast<int>(line.size());
    }
    EXPECT_EQ(text->characterRect(count), QRect());
    EXPECT_EQ(text->offsetAtPoint(area.bottomRight() + QPoint(1, 1)), -1);
}

// Guards against a read-only text that a reader cannot put its caret or a
// selection in, or one whose caret or selection lies past the end of a text
// that has since become shorter: both are kept within the text, and neither
// changes it.
TEST_F(ViewAccessibility, TheCaretAndTheSelectionStayWithinTheTextAndLeaveItAlone)
{
    QTest::keyClick(H().TopWindow(), Qt::Key_2);
    ASSERT_TRUE(RunToTheEnd());
    QAccessibleTextInterface* text = Reading()->textInterface();
    ASSERT_NE(text, nullptr);
    const QString board = text->text(0, -1);
    const int count = text->characterCount();
    ASSERT_GT(count, 40);

    struct Move {
        int to;
        int caret;
    };
    for (const Move m : {Move{5, 5}, Move{-3, 0}, Move{count + 100, count}, Move{count, count}}) {
        text->setCursorPosition(m.to);
        EXPECT_EQ(text->cursorPosition(), m.caret) << m.to;
    }
    EXPECT_EQ(text->selectionCount(), 0);
    text->addSelection(30, 10);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 30);
    // A second selection is not added to the one there is.
    text->addSelection(0, 2);
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 10);
    text->setSelection(0, 20, count + 9);
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 20);
    EXPECT_EQ(end, count);
    EXPECT_EQ(text->text(0, -1), board);

    // The next race's text is the car's name alone: caret and selection
    // within it.
    text->setCursorPosition(count);
    QTest::keyClick(H().TopWindow(), Qt::Key_3);
    const int shorter = text->characterCount();
    ASSERT_LT(shorter, 20);
    EXPECT_EQ(text->cursorPosition(), shorter);
    EXPECT_EQ(text->selectionCount(), 0);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);
}
