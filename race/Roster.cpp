// Written in UTF-8; the build stores these literals as CP932 bytes.
#include "race/Roster.h"

const std::array<std::string_view, RacerCount> RacerRoster = {
    "1:ミカ・ケロ",
    "2:ムカエル・シューマイ",
    "3:ミナ・ハックション",
    "4:カフンショウ・ノ・キセツ",
    "5:ダンダン・ニホンゴニ・ナッテキタ",
    "6:モウ・パロディーガ・オモイツカナイ",
};

const std::string_view PromptText =
    "どれが一番になるでしょう 今回のﾊﾟｿｺﾝのこれからが分かります(?)";

// Places 1 to 5 use a full-width colon, place 6 an ASCII one and half-width
// katakana; all have an ideographic space after the grade.
const std::array<std::string_view, RacerCount> FortuneTable = {
    "結果：大吉　全然止まらず回線の状態も良いでしょう",
    "結果：中吉　止まらないけどちょっと回線遅いかも",
    "結果：小吉　アプリケーションのひとつくらい止まるかも",
    "結果：吉　青画面を一回くらい見るかも",
    "結果：凶　何回も青画面を見ることになるかも",
    "結果:大凶　ﾏｳｽもｷｰﾎﾞｰﾄﾞも利かなくなってｼｽﾃﾑｽﾋﾟｰｶｰはﾌﾟﾂﾌﾟﾂ言い出す最悪の状況になるでしょう",
};

std::string_view FortuneForPlace(int place)
{
    if (place < 1 || place > RacerCount)
        return {};
    return FortuneTable[static_cast<std::size_t>(place - 1)];
}

bool IsSixthPlaceFortune(std::string_view text)
{
    return text == FortuneTable[RacerCount - 1];
}
