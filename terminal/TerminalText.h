#pragma once

// The program's Shift-JIS texts in the terminal's encoding, and how many
// columns they take there.

#include <optional>
#include <string>
#include <string_view>

// UTF-8 for the code points.
std::string Utf8FromCodePoints(std::u32string_view text);

// Columns a character takes in a terminal: 2 for East Asian wide and
// full-width characters (kanji, kana, full-width forms, the ideographic
// space), 1 for the others, half-width katakana among them. Ambiguous ones
// (the mark ◎) count 1, as terminals outside East Asian locales show them.
int ColumnsOf(char32_t c);
int ColumnsOf(std::u32string_view text);

// The encoding of the locale's character type (LC_CTYPE, as set by the
// caller's setlocale): UTF-8 written directly, any other through iconv.
class TerminalEncoding {
public:
    explicit TerminalEncoding(std::string codeset);
    ~TerminalEncoding();
    TerminalEncoding(const TerminalEncoding&) = delete;
    TerminalEncoding& operator=(const TerminalEncoding&) = delete;

    // The locale's, from nl_langinfo(CODESET).
    static std::string LocaleCodeset();

    const std::string& Codeset() const { return m_codeset; }
    // The CP932 text in this encoding; nullopt when a character of it has
    // no form here (nothing half converted is given back).
    std::optional<std::string> Convert(std::string_view cp932) const;

private:
    std::string m_codeset;
    bool m_utf8 = false;
    void* m_converter = nullptr;  // an iconv_t for the others
};
