#include <gtest/gtest.h>

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <random>
#include <string>

#include "platform/text/ShiftJis.h"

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

namespace {

QString ToolkitDecode(const std::string& bytes)
{
    QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The toolkit's encoder, with '?' for a character whose form does not decode
// back to it, as the code page shows such a character.
std::string ToolkitEncode(const QString& text)
{
    QStringEncoder encoder("Shift_JIS", QStringConverter::Flag::Stateless);
    std::string shown;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const QByteArray b = encoder.encode(one);
        const std::string bytes(b.constData(), static_cast<std::size_t>(b.size()));
        shown += ToolkitDecode(bytes) == one ? bytes : std::string("?");
    }
    return shown;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (const int v : values)
        s += static_cast<char>(v);
    return s;
}

}  // namespace

// The program's tables stand in for the toolkit's converter: every one- and
// two-byte sequence decodes as the converter decodes it, invalid ones and a
// lead byte cut off at the end included.
TEST(ShiftJis, DecodesEveryShortSequenceAsTheToolkitDoes)
{
    int mismatches = 0;
    for (int a = 0; a < 256; ++a) {
        const std::string one = Bytes({a});
        mismatches += DecodeShiftJis(one) != ToolkitDecode(one);
        for (int b = 0; b < 256; ++b) {
            const std::string two = Bytes({a, b});
            if (DecodeShiftJis(two) != ToolkitDecode(two) && ++mismatches < 5)
                ADD_FAILURE() << "bytes " << a << " " << b;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Every character of the Basic Multilingual Plane (and one beyond it) is
// encoded as the toolkit's encoder writes it, or as '?'.
TEST(ShiftJis, EncodesEveryCharacterAsTheToolkitDoes)
{
    int mismatches = 0;
    for (char32_t c = 0; c <= 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        if (EncodeShiftJis(one) != ToolkitEncode(one) && ++mismatches < 5)
            ADD_FAILURE() << "character " << static_cast<unsigned>(c);
    }
    EXPECT_EQ(mismatches, 0);
}

// Longer texts: random byte strings, mostly well-formed Shift-JIS with
// invalid bytes and cut-off characters mixed in, decode as the converter
// decodes them, and what they decode to encodes as the encoder writes it.
TEST(ShiftJis, RandomTextsConvertAsTheToolkitConverts)
{
    std::mt19937 random(20261218);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int decodeMismatches = 0;
    int encodeMismatches = 0;
    for (int n = 0; n < 200000; ++n) {
        std::string bytes;
        const int length = pick(1, 12);
        for (int i = 0; i < length; ++i) {
            switch (pick(0, 5)) {
            case 0: bytes += static_cast<char>(pick(0x20, 0x7E)); break;
            case 1: bytes += static_cast<char>(pick(0xA1, 0xDF)); break;
            case 2:
            case 3:
                bytes += static_cast<char>(pick(0, 1) ? pick(0x81, 0x9F) : pick(0xE0, 0xFC));
                bytes += static_cast<char>(pick(0, 1) ? pick(0x40, 0x7E) : pick(0x80, 0xFC));
                break;
            case 4: bytes += static_cast<char>(pick(0x81, 0x9F)); break;
            default: bytes += static_cast<char>(pick(0, 255)); break;
            }
        }
        const QString decoded = DecodeShiftJis(bytes);
        if (decoded != ToolkitDecode(bytes) && ++decodeMismatches < 5)
            ADD_FAILURE() << "decoding case " << n;
        if (EncodeShiftJis(decoded) != ToolkitEncode(decoded) && ++encodeMismatches < 5)
            ADD_FAILURE() << "encoding case " << n;
    }
    EXPECT_EQ(decodeMismatches, 0);
    EXPECT_EQ(encodeMismatches, 0);
}
