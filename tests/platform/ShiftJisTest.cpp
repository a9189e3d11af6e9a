#include <gtest/gtest.h>

#include "platform/ShiftJis.h"

// The decoder must use the Microsoft table (0x5C a backslash, half-width
// katakana single bytes), and the encoder must be its inverse for the texts.
TEST(ShiftJis, DecodesAndEncodesTheProgramsForms)
{
    struct Case {
        const char* bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        {"1:\x83\x7E\x83\x4A\x81\x45\x83\x50\x83\x8D", u"1:ミカ・ケロ"},
        {"\xCA\xDF\xBF\xBA\xDD", u"ﾊﾟｿｺﾝ"},
        {"C:\\x", u"C:\\x"},
        {"\x81\x46\x81\x40", u"：　"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeShiftJis(c.bytes), QString::fromUtf16(c.text));
        EXPECT_EQ(EncodeShiftJis(QString::fromUtf16(c.text)), std::string(c.bytes));
    }
}

TEST(ShiftJis, InvalidBytesDecodeToTheSubstitute)
{
    const QString s = DecodeShiftJis("A\xFF" "B");
    EXPECT_EQ(s.size(), 3);
    EXPECT_EQ(s.at(0), QChar('A'));
    EXPECT_EQ(s.at(2), QChar('B'));
    EXPECT_FALSE(s.contains(QChar(0xFF)));
}

// Characters without a CP932 form must come out as '?', not as bytes that
// decode to some other character.
TEST(ShiftJis, CharactersWithoutACodePageFormBecomeQuestionMarks)
{
    EXPECT_EQ(EncodeShiftJis(QString::fromUtf16(u"a\u00E9b\U0001F600c")), std::string("a?b?c"));
    EXPECT_EQ(EncodeShiftJis(QString::fromUtf16(u"ミ\u0100")), std::string("\x83\x7E?"));
}
