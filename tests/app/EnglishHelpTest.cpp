#include <gtest/gtest.h>

#include <QTest>

#include "AppHarness.h"
#include "HelpFolder.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ProgramLanguage.h"
#include "tests/support/UrlOpenRecorder.h"

namespace {

struct HelpCase {
    const char* what;
    TextLanguage language;
    bool japanesePage;
    bool englishPage;
    bool opensEnglish;  // else the Japanese page, where one is opened
};

const HelpCase helpCases[] = {
    {"English reader with both pages", TextLanguage::English, true, true, true},
    {"English reader with only the Japanese page", TextLanguage::English, true, false, false},
    {"English reader with only the English page", TextLanguage::English, false, true, true},
    {"Japanese reader with both pages", TextLanguage::Japanese, true, true, false},
};

void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.what; }

class HelpPageInTheReadersLanguage : public ::testing::TestWithParam<HelpCase> {};

}  // namespace

// Guards F1 for each reader: the English reader's page where it is there, the
// program's own page where it is not (never the message that the page is
// missing while one is there), and the Japanese reader's page unchanged.
TEST_P(HelpPageInTheReadersLanguage, F1OpensThePageOfTheReadersLanguageWhereItIsThere)
{
    const HelpCase& c = GetParam();
    const ProgramLanguageFor language(c.language);
    HelpFolder folder(c.japanesePage, c.englishPage);
    ASSERT_TRUE(folder.Ready());
    UrlOpenRecorder opened;
    modal::BoxWatch boxes(modal::Boxes::EveryModalBox);
    AppHarness h;

    QTest::keyClick(h.TopWindow(), Qt::Key_F1);
    AppHarness::Settle();
    ASSERT_TRUE(UrlOpenRecorder::WaitForOpeners());
    EXPECT_EQ(opened.Urls(),
              QList<QUrl>({c.opensEnglish ? folder.EnglishPageUrl() : folder.PageUrl()}))
        << c.what;
    EXPECT_TRUE(boxes.Seen().empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(HelpCases, HelpPageInTheReadersLanguage, ::testing::ValuesIn(helpCases),
                         [](const auto& info) { return CaseName(info.param.what); });
