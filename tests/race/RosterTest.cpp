/*
 * Pins the program's texts down to the byte and checks how a finishing place leads to its fortune.
 * The texts are compared twice, by length and after conversion to UTF-8, so expected values can be
 * written readably. The place lookups are then checked against the same table, inside and outside
 * the range 1 to 6.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <string_view>

#include "race/Roster.h"

namespace {

// Decodes CP932 bytes with glibc's converter, independently of how the
// program stores its texts.
std::string DecodeCp932(std::string_view bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string in(bytes);
    // Three output bytes per input byte is enough: a half-width katakana grows from one byte to
    // three, a two-byte kana or kanji also becomes three.
    std::string out(bytes.size() * 3 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // The marker matches no expected text, so bytes that do not convert fail the comparison
    // instead of passing as a partly decoded string.
    if (rc == static_cast<size_t>(-1))
        return "<invalid CP932>";
    // iconv lowers outLeft as it writes, so the difference is the length produced; without the cut
    // the unused zero bytes would stay in the result.
    out.resize(out.size() - outLeft);
    return out;
}

struct TextCase {
    std::string_view text;
    std::size_t bytes;
    const char* utf8;
};

}  // namespace

// Each text must be exactly these CP932 bytes: the half-width and full-width
// forms show up in the byte counts, the words in the decoded text.
TEST(Roster, TextsAreTheExactShiftJisBytes)
{
    const TextCase cases[] = {
        {RacerRoster[0], 12, "1:ミカ・ケロ"},
        {RacerRoster[1], 22, "2:ムカエル・シューマイ"},
        {RacerRoster[2], 20, "3:ミナ・ハックション"},
        {RacerRoster[3], 26, "4:カフンショウ・ノ・キセツ"},
        {RacerRoster[4], 34, "5:ダンダン・ニホンゴニ・ナッテキタ"},
        {RacerRoster[5], 36, "6:モウ・パロディーガ・オモイツカナイ"},
        {PromptText, 61, "どれが一番になるでしょう 今回のﾊﾟｿｺﾝのこれからが分かります(?)"},
        {FortuneTable[0], 48, "結果：大吉　全然止まらず回線の状態も良いでしょう"},
        {FortuneTable[1], 46, "結果：中吉　止まらないけどちょっと回線遅いかも"},
        {FortuneTable[2], 52, "結果：小吉　アプリケーションのひとつくらい止まるかも"},
        {FortuneTable[3], 36, "結果：吉　青画面を一回くらい見るかも"},
        {FortuneTable[4], 42, "結果：凶　何回も青画面を見ることになるかも"},
        {FortuneTable[5], 89,
         "結果:大凶　ﾏｳｽもｷｰﾎﾞｰﾄﾞも利かなくなってｼｽﾃﾑｽﾋﾟｰｶｰはﾌﾟﾂﾌﾟﾂ言い出す最悪の状況になるでしょう"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.text.size(), c.bytes) << c.utf8;
        EXPECT_EQ(DecodeCp932(c.text), c.utf8);
    }
}

// The name is spelled out in bytes here, free of any converter: two ASCII bytes and five two-byte
// characters give the 12 bytes expected above.
TEST(Roster, NameBytesStartWithNumberAndAsciiColon)
{
    EXPECT_EQ(RacerRoster[0], std::string_view("1:\x83\x7E\x83\x4A\x81\x45\x83\x50\x83\x8D"));
    for (int k = 1; k <= RacerCount; ++k) {
        EXPECT_EQ(RacerRoster[static_cast<std::size_t>(k - 1)][0], '0' + k);
        EXPECT_EQ(RacerRoster[static_cast<std::size_t>(k - 1)][1], ':');
    }
}

TEST(Roster, FortuneForPlaceInAndOutOfRange)
{
    for (int place = 1; place <= 6; ++place)
        EXPECT_EQ(FortuneForPlace(place), FortuneTable[static_cast<std::size_t>(place - 1)]);
    for (int place : {0, 7, -1, 1000})
        EXPECT_TRUE(FortuneForPlace(place).empty()) << place;
    EXPECT_EQ(DecodeCp932(FortuneForPlace(4)), "結果：吉　青画面を一回くらい見るかも");
}

TEST(Roster, OnlyThePlaceSixTextIsTheSixthPlaceFortune)
{
    EXPECT_TRUE(IsSixthPlaceFortune(FortuneTable[5]));
    // A copy at another address must match too, so the check has to compare contents, not
    // pointers.
    EXPECT_TRUE(IsSixthPlaceFortune(std::string(FortuneTable[5])));
    for (int place = 1; place <= 5; ++place)
        EXPECT_FALSE(IsSixthPlaceFortune(FortuneForPlace(place)));
    EXPECT_FALSE(IsSixthPlaceFortune(""));
    // One byte short of the full 89, so a matching prefix is not enough.
    EXPECT_FALSE(IsSixthPlaceFortune(FortuneTable[5].substr(0, 88)));
}
