#pragma once

// A child window's reading as a read-only text, line by line: its name on
// the first line, then its description's lines. A screen reader's review
// (Orca's flat review) and a braille display read text, not names: without
// it they would show only the window's name, and a user who wants the last
// line again would have to hear every line before it. Only the window code
// includes this.

#include <QAccessibleWidget>
#include <QString>

// The reading of a child window with the text interface beside its name and
// description. The text is made afresh from text(Name) and text(Description)
// on every question, so it never lags behind what was announced. A caret and
// one selection are kept as a read-only text has them: moved and chosen by
// the reader, never changing the text.
class ViewTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    ViewTextAccessible(QWidget* widget, QAccessible::Role role);

    void* interface_cast(QAccessible::InterfaceType type) override;

    // The name's line, then the description's lines, joined by \n; lines
    // that are empty are left out.
    QString WholeText() const;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;

    int cursorPosition() const override;
    void setCursorPosition(int position) override;

    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;

    // Each line has a band of the window's height, top to bottom, and its
    // characters share the band's width.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;

    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    using QAccessibleWidget::text;

private:
    int m_caret = 0;
    // One selection at most; empty when start == end.
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
};
