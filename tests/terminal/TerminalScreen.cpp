/*
 * Replays a byte stream onto a grid of code points. Feed splits the bytes into escape sequences,
 * UTF-8 characters and plain controls. Put then draws characters and Control moves the cursor or
 * erases, both through the shared cursor and RowAt. Unfinished input waits in m_pending, so a
 * sequence may be split between two Feed calls.
 */
#include "TerminalScreen.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "terminal/TerminalText.h"

namespace {

// A missing, zero or negative count means 1. atoi stops at the first non-digit, so "3;1" gives 3.
int Parameter(const std::string& parameters)
{
    const int n = std::atoi(parameters.c_str());
    return n > 0 ? n : 1;
}

}  // namespace

TerminalScreen::TerminalScreen(int columns, std::set<char32_t> wide)
    : m_columns(columns), m_wide(std::move(wide))
{
}

// Rows come into being when drawn on or erased, not when the cursor reaches them, so line feeds
// alone leave Rows() unchanged. Growing m_cells invalidates references returned earlier.
std::vector<std::u32string>::reference TerminalScreen::RowAt(int r)
{
    if (static_cast<int>(m_cells.size()) <= r)
        m_cells.resize(static_cast<std::size_t>(r + 1));
    return m_cells[static_cast<std::size_t>(r)];
}

std::string TerminalScreen::Row(int r) const
{
    if (r < 0 || r >= Rows())
        return {};
    std::u32string row = m_cells[static_cast<std::size_t>(r)];
    while (!row.empty() && row.back() == U' ')
        row.pop_back();
    row.erase(std::remove(row.begin(), row.end(), U'\0'), row.end());
    return Utf8FromCodePoints(row);
}

void TerminalScreen::Put(char32_t c)
{
    const int width = m_wide.count(c) ? 2 : ColumnsOf(c);
    if (width <= 0)
        return;
    // Checks the last cell covered: with 80 columns, a narrow character at 79 or a wide one at 78
    // sets the flag.
    if (m_column + width - 1 >= m_columns - 1)
        m_drewInLastColumn = true;
    std::u32string& row = RowAt(m_row);
    // Cells skipped by cursor moves become spaces.
    if (static_cast<int>(row.size()) < m_column + width)
        row.resize(static_cast<std::size_t>(m_column + width), U' ');
    row[static_cast<std::size_t>(m_column)] = c;
    if (width == 2)
        row[static_cast<std::size_t>(m_column + 1)] = 0;
    // The cursor stops at the last column instead of wrapping, so the next character overwrites
    // that cell.
    m_column = std::min(m_column + width, m_columns - 1);
}

void TerminalScreen::Control(char final, const std::string& parameters)
{
    switch (final) {
    case 'A':
        m_row = std::max(0, m_row - Parameter(parameters));
        break;
    case 'B':
        m_row += Parameter(parameters);
        break;
    case 'C':
        m_column = std::min(m_columns - 1, m_column + Parameter(parameters));
        break;
    case 'D':
        m_column = std::max(0, m_column - Parameter(parameters));
        break;
    case 'K': {
        std::u32string& row = RowAt(m_row);
        if (static_cast<int>(row.size()) > m_column)
            row.resize(static_cast<std::size_t>(m_column));
        break;
    }
    default:  // colours, the cursor's visibility
        break;
    }
}

void TerminalScreen::Feed(std::string_view bytes)
{
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (!m_pending.empty() && m_pending[0] == '\x1b') {
            m_pending += byte;
            // '[' itself lies within 0x40 to 0x7E, so a final byte is looked for only from the
            // third byte on.
            if (m_pending.size() == 2 && byte != '[') {
                m_pending.clear();  // a two-byte escape
            } else if (m_pending.size() > 2 && b >= 0x40 && b <= 0x7E) {
                // Drops the two leading bytes and the final one: ESC [ 1 2 A passes "12".
                Control(byte, m_pending.substr(2, m_pending.size() - 3));
                m_pending.clear();
            }
            continue;
        }
        if (!m_pending.empty()) {
            m_pending += byte;
            const auto lead = static_cast<unsigned char>(m_pending[0]);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (m_pending.size() == length) {
                // The lead byte gives its low bits, each later byte six more: E2 82 AC becomes
                // 0x20AC.
                char32_t c = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
                for (std::size_t i = 1; i < length; ++i)
                    c = (c << 6) | (static_cast<unsigned char>(m_pending[i]) & 0x3F);
                m_pending.clear();
                Put(c);
            }
            continue;
        }
        if (byte == '\x1b' || b >= 0xC0) {
            m_pending = byte;
        } else if (byte == '\r') {
            m_column = 0;
        } else if (byte == '\n') {
            ++m_row;
        } else if (b >= 0x20 && b < 0x7F) {
            Put(b);
        }
    }
}
