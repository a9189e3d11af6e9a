#include <gtest/gtest.h>

#include "platform/TextLanguage.h"
#include "tests/support/CaseName.h"

namespace {

struct LocaleCase {
    const char* what;
    LocaleVariables locale;
    TextLanguage expected;
};

constexpr TextLanguage Ja = TextLanguage::Japanese;
constexpr TextLanguage En = TextLanguage::English;

// LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
const LocaleCase localeCases[] = {
    {"nothing set", {"", "", "", ""}, Ja},
    {"C", {"", "", "", "C"}, Ja},
    {"C.UTF-8", {"", "", "", "C.UTF-8"}, Ja},
    {"POSIX", {"", "", "", "POSIX"}, Ja},
    {"Japanese", {"", "", "", "ja_JP.UTF-8"}, Ja},
    {"Japanese in EUC", {"", "", "", "ja_JP.eucJP"}, Ja},
    {"English", {"", "", "", "en_US.UTF-8"}, En},
    {"British English with a modifier", {"", "", "", "en_GB.ISO-8859-15@euro"}, En},
    {"bare en", {"", "", "", "en"}, En},
    {"a language without texts of its own", {"", "", "", "de_DE.UTF-8"}, Ja},
    {"a language whose code begins like en", {"", "", "", "eo.UTF-8"}, Ja},
    // The first of LC_ALL, LC_MESSAGES, LANG that is set is the locale.
    {"LC_ALL over LANG", {"", "en_US.UTF-8", "", "ja_JP.UTF-8"}, En},
    {"LC_ALL over LC_MESSAGES", {"", "ja_JP.UTF-8", "en_US.UTF-8", ""}, Ja},
    {"LC_MESSAGES over LANG", {"", "", "en_US.UTF-8", "ja_JP.UTF-8"}, En},
    {"LC_ALL C over an English LANG", {"", "C", "", "en_US.UTF-8"}, Ja},
    {"LC_MESSAGES C.UTF-8 over an English LANG", {"", "", "C.UTF-8", "en_US.UTF-8"}, Ja},
    // LANGUAGE, a list, first match wins, only when the locale is not C.
    {"LANGUAGE under the C locale", {"en", "", "", "C.UTF-8"}, Ja},
    {"LANGUAGE without any locale", {"en", "", "", ""}, Ja},
    {"LANGUAGE English over a Japanese locale", {"en", "", "", "ja_JP.UTF-8"}, En},
    {"LANGUAGE Japanese over an English locale", {"ja", "", "", "en_US.UTF-8"}, Ja},
    {"LANGUAGE names English after a language without texts", {"de:en", "", "", "de_DE.UTF-8"}, En},
    {"LANGUAGE names Japanese before English", {"fr:ja:en", "", "", "fr_FR.UTF-8"}, Ja},
    {"LANGUAGE with empty entries", {"::en_GB:", "", "", "de_DE.UTF-8"}, En},
    {"LANGUAGE without a known language leaves the locale's", {"de:fr", "", "", "en_US.UTF-8"}, En},
    {"LANGUAGE without a known language over a third one", {"de:fr", "", "", "it_IT.UTF-8"}, Ja},
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.what; }

class LocaleChoice : public ::testing::TestWithParam<LocaleCase> {};

}  // namespace

// Guards the choice of the set: a variable read in the wrong order, LANGUAGE
// obeyed under C (whose users get today's texts exactly), a prefix match that
// takes Esperanto for English, a list that stops at its first entry.
TEST_P(LocaleChoice, ChoosesTheSetAsGettextChoosesACatalogue)
{
    EXPECT_EQ(ChooseTextLanguage(GetParam().locale), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(LocaleCases, LocaleChoice, ::testing::ValuesIn(localeCases),
                         [](const auto& info) { return CaseName(info.param.what); });
