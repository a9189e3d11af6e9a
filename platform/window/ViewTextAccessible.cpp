/*
 * Answers a reader's questions about lines, caret, selection and screen positions from one string
 * that WholeText builds anew each time. For the line questions LinesOf splits that string,
 * LineIndexAt finds the line of an offset and LineText cuts it out; other boundaries go to Qt's
 * own implementation. Since the string can shrink between two calls, the caret and the selection
 * are clamped when set and again when read.
 */
#include "platform/window/ViewTextAccessible.h"

#include <QList>
#include <QWidget>

#include <algorithm>

namespace {

struct Line {
    int start = 0;  // offset of its first character
    int end = 0;    // one past its last character, before the \n
};

// The list is never empty: an empty text gives one line {0, 0}. "ab\ncd" gives {0, 2} and {3, 5}.
QList<Line> LinesOf(const QString& text)
{
    QList<Line> lines;
    int start = 0;
    for (;;) {
        const auto newline = static_cast<int>(text.indexOf(QChar('\n'), start));
        if (newline < 0) {
            lines.append({start, static_cast<int>(text.size())});
            return lines;
        }
        lines.append({start, newline});
        start = newline + 1;
    }
}

// The line an offset lies on; its \n belongs to it, and the end of the
// text to the last line.
qsizetype LineIndexAt(const QList<Line>& lines, int offset)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (offset <= lines[i].end)
            return i;
    return lines.size() - 1;
}

// A line as a reader takes it: from its first character through its \n.
QString LineText(const QString& text, const QList<Line>& lines, qsizetype index, int* startOffset,
                 int* endOffset)
{
    // Callers pass a neighbour's index unchecked, so -1 before the first line and size() after the
    // last end here.
    if (index < 0 || index >= lines.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const Line& line = lines[index];
    const int end = index + 1 < lines.size() ? lines[index + 1].start : line.end;
    *startOffset = line.start;
    *endOffset = end;
    return text.mid(line.start, end - line.start);
}

}  // namespace

ViewTextAccessible::ViewTextAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{
}

void* ViewTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The caller gets an untyped pointer, so it must already point to the text interface's part of
    // this object, which lies apart from the widget base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ViewTextAccessible::WholeText() const
{
    QString whole;
    const auto add = [&whole](const QString& part) {
        if (part.isEmpty())
            return;
        if (!whole.isEmpty())
            whole += QChar('\n');
        whole += part;
    };
    // Both parts come from the virtual text(Text), which a derived class can override. Name "A"
    // and description "B\n\nC" give "A\nB\nC".
    add(text(QAccessible::Name));
    for (const QString& line : text(QAccessible::Description).split(QChar('\n')))
        add(line);
    return whole;
}

void ViewTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    if (selectionIndex != 0 || selectionCount() == 0) {
        *startOffset = *endOffset = 0;
        return;
    }
    // A stored selection of 2 to 9 reads as 2 to 5 once the text has 5 characters.
    const int count = characterCount();
    *startOffset = std::min(m_selectionStart, count);
    *endOffset = std::min(m_selectionEnd, count);
}

int ViewTextAccessible::selectionCount() const
{
    // A selection past the end of a text that has since become shorter is
    // gone.
    return std::min(m_selectionEnd, characterCount()) > m_selectionStart ? 1 : 0;
}

void ViewTextAccessible::addSelection(int startOffset, int endOffset)
{
    // While a selection exists a further one is dropped, not merged; one that lies past the text's
    // end counts as none and is replaced.
    if (selectionCount() == 0)
        setSelection(0, startOffset, endOffset);
}

void ViewTextAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        m_selectionStart = m_selectionEnd = 0;
}

void ViewTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int count = characterCount();
    // The ends may come reversed or out of range: 7 and 2 in a text of 5 characters become 2 and
    // 5. Equal ends leave no selection.
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset, 0, count);
    m_selectionStart = std::min(startOffset, endOffset);
    m_selectionEnd = std::max(startOffset, endOffset);
}

// m_caret keeps its value, so the old place returns if the text grows again.
int ViewTextAccessible::cursorPosition() const { return std::min(m_caret, characterCount()); }

void ViewTextAccessible::setCursorPosition(int position)
{
    m_caret = std::clamp(position, 0, characterCount());
}

QString ViewTextAccessible::text(int startOffset, int endOffset) const
{
    const QString whole = WholeText();
    const auto count = static_cast<int>(whole.size());
    // -1 for the end is how the bus asks for all of it.
    if (endOffset < 0 || endOffset > count)
        endOffset = count;
    startOffset = std::clamp(startOffset, 0, count);
    // Keeps a negative length from mid, which takes -1 as everything up to the end.
    if (endOffset <= startOffset)
        return {};
    return whole.mid(startOffset, endOffset - startOffset);
}

QString ViewTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset,
                                                          endOffset);
    const QString whole = WholeText();
    // An offset equal to the size is valid: it is the place after the last character, on the last
    // line.
    if (offset < 0 || offset > whole.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const QList<Line> lines = LinesOf(whole);
    return LineText(whole, lines, LineIndexAt(lines, offset) - 1, startOffset, endOffset);
}

QString ViewTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset,
                                                         endOffset);
    const QString whole = WholeText();
    if (offset < 0 || offset > whole.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const QList<Line> lines = LinesOf(whole);
    return LineText(whole, lines, LineIndexAt(lines, offset) + 1, startOffset, endOffset);
}

QString ViewTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset,
                                                      endOffset);
    const QString whole = WholeText();
    if (offset < 0 || offset > whole.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const QList<Line> lines = LinesOf(whole);
    return LineText(whole, lines, LineIndexAt(lines, offset), startOffset, endOffset);
}

// Counts UTF-16 units, as the offsets do, and builds the whole text for it; methods that need both
// take the size from their own copy.
int ViewTextAccessible::characterCount() const { return static_cast<int>(WholeText().size()); }

QRect ViewTextAccessible::characterRect(int offset) const
{
    const QString whole = WholeText();
    if (offset < 0 || offset >= whole.size())
        return {};
    const QRect area = rect();
    const QList<Line> lines = LinesOf(whole);
    const qsizetype index = LineIndexAt(lines, offset);
    const Line& line = lines[index];
    const auto count = static_cast<int>(lines.size());
    // Multiplying before dividing leaves no gaps between the bands: a height of 100 with 3 lines
    // is cut at 0, 33, 66 and 100.
    const int top = area.top() + area.height() * static_cast<int>(index) / count;
    const int bottom = area.top() + area.height() * static_cast<int>(index + 1) / count;
    // The \n takes the last cell of its line, so each offset has a place.
    const int cells = std::max(line.end - line.start, 1);
    // On a line from 3 to 5, offset 5 (the \n) would be cell 2 and is moved back to cell 1.
    const int cell = std::min(offset - line.start, cells - 1);
    const int left = area.left() + area.width() * cell / cells;
    const int right = area.left() + area.width() * (cell + 1) / cells;
    // A QRect made from two points includes both, hence the - 1; max keeps a cell narrower than a
    // pixel one pixel wide.
    return QRect(QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1)));
}

int ViewTextAccessible::offsetAtPoint(const QPoint& point) const
{
    const QRect area = rect();
    const QString whole = WholeText();
    if (whole.isEmpty() || !area.contains(point))
        return -1;
    const QList<Line> lines = LinesOf(whole);
    const auto count = static_cast<int>(lines.size());
    const int index = std::min((point.y() - area.top()) * count / std::max(area.height(), 1),
                               count - 1);
    const Line& line = lines[index];
    const int cells = std::max(line.end - line.start, 1);
    const int cell = std::min((point.x() - area.left()) * cells / std::max(area.width(), 1),
                              cells - 1);
    // A name that ends in \n can leave an empty last line, whose start is already one past the
    // last character.
    return std::min(line.start + cell, static_cast<int>(whole.size()) - 1);
}

void ViewTextAccessible::scrollToSubstring(int, int) {}

QString ViewTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run without attributes of its own over the whole text.
    const int count = characterCount();
    // The end of the text belongs to the run too, so an empty text answers 0 to 0 for offset 0.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
}
