/*
 * Converts Shift-JIS text to the terminal's character set and counts the columns text takes there.
 * Convert goes through code points and UTF-8, then, for any other codeset, through one iconv
 * descriptor opened by the constructor and closed by the destructor. Successive calls share that
 * descriptor's state.
 */
#include "terminal/TerminalText.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

#include "platform/ShiftJisCodePoints.h"

std::string Utf8FromCodePoints(std::u32string_view text)
{
    std::string bytes;
    // Three bytes cover a code point below 0x10000; a larger one needs four, and the string then
    // grows by itself.
    bytes.reserve(text.size() * 3);
    for (const char32_t c : text) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+3042 becomes E3 81 82: the top four bits give 3, the middle six 1 and the low six
            // 2.
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

int ColumnsOf(char32_t c)
{
    // The wide and full-width blocks of Unicode's East Asian Width, as far as
    // CP932 reaches, and the planes of ideographs beyond it.
    struct Range {
        char32_t first, last;
    };
    // Half-width katakana start at U+FF61, just past the 0xFF60 bound, and so count as one column.
    static constexpr Range wide[] = {
        {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
    };
    for (const Range& r : wide)
        if (c >= r.first && c <= r.last)
            return 2;
    return 1;
}

int ColumnsOf(std::u32string_view text)
{
    int columns = 0;
    for (const char32_t c : text)
        columns += ColumnsOf(c);
    return columns;
}

TerminalEncoding::TerminalEncoding(std::string codeset) : m_codeset(std::move(codeset))
{
    m_utf8 = m_codeset == "UTF-8" || m_codeset == "utf8" || m_codeset == "UTF8";
    if (!m_utf8) {
        const iconv_t converter = ::iconv_open(m_codeset.c_str(), "UTF-8");
        // Failure is -1, not null; stored, it would pass the null checks in Convert and the
        // destructor.
        if (converter != reinterpret_cast<iconv_t>(-1))
            m_converter = converter;
    }
}

TerminalEncoding::~TerminalEncoding()
{
    if (m_converter)
        ::iconv_close(static_cast<iconv_t>(m_converter));
}

std::string TerminalEncoding::LocaleCodeset()
{
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset ? codeset : "";
}

std::optional<std::string> TerminalEncoding::Convert(std::string_view cp932) const
{
    const std::u32string points = DecodeShiftJisCodePoints(cp932);
    // U+001A stands for a byte the program's texts should never hold;
    // printing it would garble the line.
    for (const char32_t c : points)
        if (c == 0x001A)
            return std::nullopt;
    std::string utf8 = Utf8FromCodePoints(points);
    if (m_utf8)
        return utf8;
    if (!m_converter)
        return std::nullopt;
    // The reset clears any shift state an earlier, failed conversion left in the shared
    // descriptor.
    const auto converter = static_cast<iconv_t>(m_converter);
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Four bytes for each UTF-8 byte, and 16 more for the shift sequence the second iconv call may
    // write at the end; running out of room fails the conversion.
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    // Without //TRANSLIT a character the codeset lacks stops the conversion
    // (EILSEQ) instead of turning into a question mark.
    if (::iconv(converter, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1) ||
        ::iconv(converter, nullptr, nullptr, &to, &toLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    // toLeft counts the bytes iconv did not fill, so this cuts off the zero padding.
    out.resize(out.size() - toLeft);
    return out;
}
