#pragma once

// What a terminal shows after the bytes a program wrote to it: the few
// controls the race uses (carriage return, line feed, cursor up and down,
// erase to the end of the line) acted on, colours and other sequences read
// past, each character in the columns it takes. Rows grow downwards without
// end, as a terminal tall enough for the test would show them.

#include <set>
#include <string>
#include <string_view>
#include <vector>

class TerminalScreen {
public:
    // wide: characters this terminal shows two columns wide besides the
    // full-width ones (ambiguous ones, as terminals set up for CJK do).
    explicit TerminalScreen(int columns, std::set<char32_t> wide = {});

    void Feed(std::string_view bytes);

    int Rows() const { return static_cast<int>(m_cells.size()); }
    // Row r's text in UTF-8, trailing blanks left out.
    std::string Row(int r) const;
    int CursorRow() const { return m_row; }
    int CursorColumn() const { return m_column; }
    // Whether anything was ever drawn in the last column (where writing
    // makes some terminals wrap) or past it.
    bool DrewInLastColumn() const { return m_drewInLastColumn; }

private:
    void Put(char32_t c);
    void Control(char final, const std::string& parameters);
    std::vector<std::u32string>::reference RowAt(int r);

    int m_columns;
    std::set<char32_t> m_wide;
    std::vector<std::u32string> m_cells;  // U+0000 stands for the second half of a wide one
    int m_row = 0;
    int m_column = 0;
    bool m_drewInLastColumn = false;
    std::string m_pending;  // an escape sequence or a UTF-8 character not yet whole
};
