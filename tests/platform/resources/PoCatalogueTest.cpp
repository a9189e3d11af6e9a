/*
 * Runs ParsePoCatalogue over small catalogue texts, one generated test per table row, and compares
 * the result with the row's expected entries. The comparison takes in the whole catalogue, so an
 * extra entry fails a row just as a missing or misread one does. Each row's label names its test
 * and its failure message.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/resources/PoCatalogue.h"
#include "tests/support/CaseName.h"

namespace {

// An ordered map has the expected entries' type, so == ignores the order in which the catalogue
// iterates.
std::map<std::string, std::string> Sorted(const PoCatalogue& catalogue)
{
    return {catalogue.begin(), catalogue.end()};
}

struct PoCase {
    const char* what;
    const char* text;
    // Empty when the parser must return no entry, as for the "c-format, fuzzy" flags.
    std::map<std::string, std::string> expected;
};

// Texts are escaped twice: the escapes row's msgstr reaches the parser as q\"\\\" and must decode
// to the four characters q"\". The context key's literal is split after \x04 because C++ would
// read the following a as another hex digit.
const PoCase poCases[] = {
    {"one entry", "msgid \"a\"\nmsgstr \"b\"\n", {{"a", "b"}}},
    {"no newline at the end", "msgid \"a\"\nmsgstr \"b\"", {{"a", "b"}}},
    {"the header is left out",
     "msgid \"\"\nmsgstr \"\"\n\"Language: en\\n\"\n\nmsgid \"a\"\nmsgstr \"b\"\n", {{"a", "b"}}},
    {"strings continued on the next lines",
     "msgid \"\"\n\"ab\"\n\"cd\"\nmsgstr \"x\"\n  \"y\"\n", {{"abcd", "xy"}}},
    {"escapes", "msgid \"a\\tb\\nc\"\nmsgstr \"q\\\"\\\\\\\"\"\n", {{"a\tb\nc", "q\"\\\""}}},
    {"an untranslated entry is left out", "msgid \"a\"\nmsgstr \"\"\nmsgid \"c\"\nmsgstr \"d\"\n",
     {{"c", "d"}}},
    {"a fuzzy entry is left out, the next one kept",
     "#, fuzzy\nmsgid \"a\"\nmsgstr \"b\"\n\n#: here\nmsgid \"c\"\nmsgstr \"d\"\n", {{"c", "d"}}},
    {"a fuzzy flag among others", "#, c-format, fuzzy\nmsgid \"a\"\nmsgstr \"b\"\n", {}},
    {"obsolete entries are left out", "#~ msgid \"a\"\n#~ msgstr \"b\"\nmsgid \"c\"\nmsgstr \"d\"\n",
     {{"c", "d"}}},
    {"entries without blank lines between", "msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"\nmsgstr \"d\"\n",
     {{"a", "b"}, {"c", "d"}}},
    {"comments and Windows line ends",
     "# translator\r\n#. extracted\r\nmsgid \"a\"\r\nmsgstr \"b\"\r\n", {{"a", "b"}}},
    {"a context keys the entry apart", "msgctxt \"menu\"\nmsgid \"a\"\nmsgstr \"b\"\n",
     {{std::string("menu\x04" "a"), "b"}}},
    {"a plural entry does not swallow the next",
     "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\nmsgstr[1] \"bs\"\nmsgid \"c\"\nmsgstr \"d\"\n",
     {{"c", "d"}}},
    {"UTF-8 passes through", "msgid \"結果\"\nmsgstr \"Result\"\n", {{"結果", "Result"}}},
    {"a quote inside a continued string", "msgid \"a\"\n\"\\\"b\\\"\"\nmsgstr \"c\"\n",
     {{"a\"b\"", "c"}}},
    {"a keyword without a string", "msgid\nmsgstr \"b\"\nmsgid \"c\"\nmsgstr \"d\"\n", {{"c", "d"}}},
};

// gtest finds this by argument-dependent lookup, so it must stay in PoCase's namespace.
void PrintTo(const PoCase& c, std::ostream* out) { *out << c.what; }

class PoReading : public ::testing::TestWithParam<PoCase> {};

}  // namespace

// Guards the reading of the translator's file as msgfmt reads it: a text split
// over lines, an escape, an entry the translator left fuzzy or empty, which
// must fall back to the Japanese text instead of showing a half translation.
TEST_P(PoReading, ReadsTheEntriesMsgfmtWouldCompile)
{
    EXPECT_EQ(Sorted(ParsePoCatalogue(GetParam().text)), GetParam().expected) << GetParam().what;
}

// gtest requires distinct names of letters, digits and underscores, so a new label must still
// differ from the others after CaseName.
INSTANTIATE_TEST_SUITE_P(PoCases, PoReading, ::testing::ValuesIn(poCases),
                         [](const auto& info) { return CaseName(info.param.what); });
