/*
 * Decides whether the program's texts appear in English or Japanese. ChooseTextLanguage works
 * purely from the locale variables it is given; ProgramTextLanguage applies it to the process
 * environment on first use and keeps the answer in an atomic. SetProgramTextLanguage overrides
 * that answer at any time.
 */
#include "platform/TextLanguage.h"

#include <atomic>
#include <cstdlib>

namespace {

// An unset variable and an empty one look the same to the caller. The view points into the
// environment itself, so it must not be kept across a change to it.
std::string_view Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// "en" of "en_GB.UTF-8@euro".
std::string_view LanguageCode(std::string_view locale)
{
    return locale.substr(0, locale.find_first_of("_.@"));
}

bool IsCLocale(std::string_view locale)
{
    const std::string_view code = LanguageCode(locale);
    return code.empty() || code == "C" || code == "POSIX";
}

// Only the languages the program has texts in are found.
bool Names(std::string_view entry, TextLanguage& language)
{
    const std::string_view code = LanguageCode(entry);
    if (code == "en") {
        language = TextLanguage::English;
        return true;
    }
    if (code == "ja") {
        language = TextLanguage::Japanese;
        return true;
    }
    return false;
}

// Must differ from the number of every TextLanguage value.
constexpr int NotChosen = -1;
std::atomic<int> g_language{NotChosen};

}  // namespace

TextLanguage ChooseTextLanguage(const LocaleVariables& locale)
{
    std::string_view current = locale.lcAll;
    if (current.empty())
        current = locale.lcMessages;
    if (current.empty())
        current = locale.lang;
    // Tested before the LANGUAGE list, which therefore has no effect in the C locale or with no
    // locale set.
    if (IsCLocale(current))
        return TextLanguage::Japanese;

    // The first entry with a known language wins: "fr:en" skips "fr" and gives English, even when
    // LANG is "ja_JP".
    TextLanguage language = TextLanguage::Japanese;
    std::string_view list = locale.language;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (Names(list.substr(0, colon), language))
            return language;
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    if (Names(current, language))
        return language;
    return TextLanguage::Japanese;
}

LocaleVariables ProcessLocaleVariables()
{
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

TextLanguage ProgramTextLanguage()
{
    int language = g_language.load();
    if (language == NotChosen) {
        int expected = NotChosen;
        // Stores only if nothing has been chosen meanwhile. The load afterwards picks up whichever
        // value won, so a concurrent SetProgramTextLanguage is not overwritten.
        g_language.compare_exchange_strong(
            expected, static_cast<int>(ChooseTextLanguage(ProcessLocaleVariables())));
        language = g_language.load();
    }
    return static_cast<TextLanguage>(language);
}

void SetProgramTextLanguage(TextLanguage language)
{
    g_language.store(static_cast<int>(language));
}
