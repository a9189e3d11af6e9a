#pragma once

// Which of the program's two sets of texts the user reads: its own Japanese
// texts, or their English translation.

#include <string_view>

enum class TextLanguage { Japanese, English };

// The variables that name the user's language, as the environment holds them;
// empty when unset.
struct LocaleVariables {
    std::string_view language;    // LANGUAGE: a list of languages, colon-separated
    std::string_view lcAll;       // LC_ALL
    std::string_view lcMessages;  // LC_MESSAGES
    std::string_view lang;        // LANG
};

// The set the user reads, chosen as gettext chooses a catalogue: the locale is
// the first of LC_ALL, LC_MESSAGES and LANG that is set. Under the C or POSIX
// locale, or none, it is Japanese and LANGUAGE is not looked at (it names the
// translation of a locale, and C has none). Otherwise the first entry of
// LANGUAGE that names English or Japanese decides, then the locale itself.
// Any language without a set of its own reads Japanese, the program's own.
TextLanguage ChooseTextLanguage(const LocaleVariables& locale);

// This process's variables, read now.
LocaleVariables ProcessLocaleVariables();

// The set this process shows: chosen from its environment when first asked,
// unless the program chose one before.
TextLanguage ProgramTextLanguage();
// A terminal that cannot show Japanese reads the English set whatever the
// locale says.
void SetProgramTextLanguage(TextLanguage language);
