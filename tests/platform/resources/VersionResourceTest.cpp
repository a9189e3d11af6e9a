/*
 * Checks what ProgramVersion() returns: first the fixed numeric fields, then the string table with
 * its translation. The strings are compared by position, so their order and count matter as much
 * as their text.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "platform/ResourceLookup.h"

TEST(VersionResource, FixedPart)
{
    const VersionResource& version = ProgramVersion();
    // The string table test spells this version as text, "1, 0, 0, 1", in two entries, which must
    // change along with it.
    const std::array<WORD, 4> v1001 = {1, 0, 0, 1};
    EXPECT_EQ(version.fileVersion, v1001);
    EXPECT_EQ(version.productVersion, v1001);
    EXPECT_EQ(version.flagsMask, 0x3Fu);
    EXPECT_EQ(version.flags, 0u);
    EXPECT_EQ(version.os, 4u);
    EXPECT_EQ(version.fileType, 1u);
    EXPECT_EQ(version.fileSubtype, 0u);
    EXPECT_EQ(version.fileDate, 0u);
}

// Keys in their order, empty values kept as empty entries, and a table name
// that matches the one translation (Japanese, Unicode).
TEST(VersionResource, StringTableAndTranslation)
{
    const VersionResource& version = ProgramVersion();
    // Four hex digits of language, then four of code page: 04B0 is 4 * 256 + 176 = 1200.
    EXPECT_EQ(version.stringTableName, std::u16string_view(u"041104B0"));
    EXPECT_EQ(version.translation.language, 0x0411);
    EXPECT_EQ(version.translation.codePage, 1200);
    EXPECT_EQ(version.translation.codePage, 0x04B0);

    struct Entry {
        std::u16string_view key;
        std::u16string_view value;
    };
    const Entry expected[] = {
        {u"CompanyName", u""},
        {u"FileDescription", u"TekRumPalvo MFC ｱﾌﾟﾘｹｰｼｮﾝ"},
        {u"FileVersion", u"1, 0, 0, 1"},
        {u"InternalName", u"TekRumPalvo"},
        {u"LegalCopyright", {}},
        {u"LegalTrademarks", u""},
        {u"OriginalFilename", u"TekRumPalvo.EXE"},
        {u"ProductName", u"TekRumPalvo ｱﾌﾟﾘｹｰｼｮﾝ"},
        {u"ProductVersion", u"1, 0, 0, 1"},
    };
    // Stops the test on a mismatch, because the loop would index past the end of a shorter table.
    ASSERT_EQ(version.strings.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(version.strings[i].key, expected[i].key);
        // The expected row's value is never compared for this key; only its key and place are.
        if (expected[i].key == u"LegalCopyright") {
            // Its wording is ours: one line that carries a year.
            const std::u16string_view notice = version.strings[i].value;
            EXPECT_EQ(notice.find(u'\n'), std::u16string_view::npos);
            EXPECT_NE(notice.find(u"20"), std::u16string_view::npos);
        } else {
            EXPECT_EQ(version.strings[i].value, expected[i].value);
        }
    }
}
