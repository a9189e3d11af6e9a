// The layer's headers that app/ and scene/ include must not pull in the
// toolkit; they come first here, before anything that could.
#include "platform/CString.h"
#include "platform/FrameworkIds.h"
#include "platform/ResourceTypes.h"
#include "platform/Resources.h"
#include "res/resource.h"

#ifdef QT_VERSION
#error "a Qt-free layer header includes Qt"
#endif

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

TEST(CString, HoldsBytesAndCountsThem)
{
    const CString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_STREQ(static_cast<LPCSTR>(empty), "");

    const CString none(static_cast<const char*>(nullptr));
    EXPECT_TRUE(none.IsEmpty());

    // CP932 bytes: one per half-width katakana, two per kanji.
    const CString file("\xCC\xA7\xB2\xD9\x96\xB3\x91\xE8");
    EXPECT_EQ(file.GetLength(), 8);
    EXPECT_FALSE(file.IsEmpty());

    // A view is not NUL-terminated; the string must still be.
    const std::string_view part = std::string_view("TekRumPalvo").substr(0, 6);
    const CString cut(part);
    EXPECT_STREQ(static_cast<LPCSTR>(cut), "TekRum");
}

TEST(CString, AppendsComparesAndEmpties)
{
    CString s("help");
    s += ".";
    s += 'h';
    s += CString("tml");
    s += static_cast<const char*>(nullptr);
    EXPECT_TRUE(s == "help.html");
    EXPECT_TRUE("help.html" == s);
    EXPECT_TRUE(s == CString("help.html"));
    EXPECT_FALSE(s == "help.htm");
    EXPECT_EQ(s.GetLength(), 9);

    s += s;
    EXPECT_TRUE(s == "help.htmlhelp.html");

    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s == "");
}

// The program receives resource texts as CP932, and a failed load must not
// leave the previous text in place.
TEST(CString, LoadStringGivesCp932OrEmpties)
{
    CString s;
    EXPECT_EQ(s.LoadString(AFX_IDS_APP_TITLE), TRUE);
    EXPECT_TRUE(s == "TekRumPalvo");

    EXPECT_EQ(s.LoadString(AFX_IDS_UNTITLED), TRUE);
    EXPECT_TRUE(s == "\x96\xB3\x91\xE8");
    EXPECT_EQ(std::strlen(s), 4u);

    EXPECT_EQ(s.LoadString(ID_HELP_PAGE), FALSE);
    EXPECT_TRUE(s.IsEmpty());
}
