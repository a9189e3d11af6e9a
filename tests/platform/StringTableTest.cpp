#include <gtest/gtest.h>

#include <iconv.h>

#include <set>
#include <span>
#include <string>

#include <QString>
#include <QStringList>

#include "platform/FrameworkIds.h"
#include "platform/ResourceText.h"
#include "platform/Resources.h"
#include "platform/ShiftJis.h"
#include "res/ResourceTables.h"

namespace {

// glibc's CP932 table, independent of the toolkit's converter that the layer
// uses, so that both have to agree on every byte.
std::string Cp932(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8;
    std::string out(in.size() * 2 + 1, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t srcLeft = in.size();
    std::size_t dstLeft = out.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    EXPECT_NE(rc, static_cast<std::size_t>(-1)) << utf8;
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

std::string Loaded(UINT id)
{
    std::string bytes;
    EXPECT_TRUE(LoadResourceString(id, bytes)) << id;
    return bytes;
}

struct Row {
    UINT id;
    const char* text;
};

const Row programRows[] = {
    {128, "TekRumPalvo\n\nTekRum\n\n\nTekRumPalvo.Document\nTekRum Document"},
    {57344, "TekRumPalvo"},
    {137, "ｷｰﾎﾞｰﾄﾞの1から6でも選べます"},
    {57345, "ﾚﾃﾞｨ"},
    {57600, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {57601, "既存のﾌｧｲﾙを開く\n開く"},
    {57602, "作業中のﾌｧｲﾙを閉じる\n閉じる"},
    {57603, "作業中のﾌｧｲﾙを上書きして保存\n保存"},
    {57604, "作業中のﾌｧｲﾙを新しい名前で保存\n名前をつけて保存"},
    {57632, "選択範囲を消去\n消去"},
    {57633, "すべて消去\nすべて消去"},
    {57634, "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟｰ"},
    {57635, "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
    {57636, "指定した文字列の検索\n検索"},
    {57637, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
    {57640, "直前に行った動作を繰り返す\n繰り返し"},
    {57641, "指定した文字列を他の文字列で置換\n置換"},
    {57642, "ﾌｧｲﾙ内のすべてを選択\nすべて選択"},
    {57643, "直前に行った動作を元に戻す\n元に戻す"},
    {57644, "直前に行った動作を繰り返す\n繰り返す"},
    {57653, "作業中のｳｨﾝﾄﾞｳを分割\n分割"},
    {57664, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {57665, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
    {57680, "次のｳｨﾝﾄﾞｳに切り替える\n次のﾍﾟｲﾝ"},
    {57681, "前のｳｨﾝﾄﾞｳに切り替える\n前のﾍﾟｲﾝ"},
    {59136, "EXT"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {59140, "上書"},
    {59141, "記録"},
    {59142, "ｶﾅ"},
};

const Row frameworkRows[] = {
    {61440, "開く"},
    {61441, "名前を付けて保存"},
    {61442, "すべてのﾌｧｲﾙ (*.*)"},
    {61443, "無題"},
    {61697, "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"},
    {61698, "ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。"},
    {61700, "空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"},
    {61707, "ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘは削除されています。また、INI ﾌｧｲﾙがある場合は、INI ﾌｧｲﾙも削除されました。"},
};

constexpr UINT failureReasons[] = {
    AFX_IDP_FILE_NOT_FOUND, AFX_IDP_FILE_ACCESS_DENIED, AFX_IDP_FILE_IS_DIRECTORY,
    AFX_IDP_FILE_DISKFULL,  AFX_IDP_FILE_READ_ERROR,    AFX_IDP_FILE_WRITE_ERROR,
};

std::set<UINT> IdsOf(std::span<const StringResource> table)
{
    std::set<UINT> ids;
    for (const StringResource& row : table)
        EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
    return ids;
}

} // namespace

// A wrong text, a swapped id or a full-width form where a half-width one
// belongs shows up as different bytes from those the program must receive.
TEST(StringTable, ProgramBlockLoadsAsTheExactCp932Bytes)
{
    for (const Row& row : programRows)
        EXPECT_EQ(Loaded(row.id), Cp932(row.text)) << row.id;
    for (UINT id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id)
        EXPECT_EQ(Loaded(id), Cp932("指定のﾌｧｲﾙを開く")) << id;
}

// The program's block holds exactly its rows, even those never shown, and
// none twice.
TEST(StringTable, ProgramBlockHasEveryIdAndNoOther)
{
    std::set<UINT> expected;
    for (const Row& row : programRows)
        expected.insert(row.id);
    for (UINT id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id)
        expected.insert(id);
    EXPECT_EQ(IdsOf(ProgramStrings), expected);
}

TEST(StringTable, FrameworkRowsThatCanBeShownLoadExactly)
{
    for (const Row& row : frameworkRows)
        EXPECT_EQ(Loaded(row.id), Cp932(row.text)) << row.id;

    std::set<UINT> expected;
    for (const Row& row : frameworkRows)
        expected.insert(row.id);
    for (UINT id : failureReasons)
        expected.insert(id);
    EXPECT_EQ(IdsOf(FrameworkStrings), expected);
}

// Each reason must name the file exactly once, and sit in the framework's run
// of file-error causes so that it cannot collide with another framework text.
TEST(StringTable, FailureReasonsNameTheFileOnce)
{
    std::set<std::string> texts;
    for (UINT id : failureReasons) {
        EXPECT_GE(id, 61856u);
        EXPECT_LE(id, 61870u);
        const std::string text = Loaded(id);
        const std::size_t at = text.find("%1");
        ASSERT_NE(at, std::string::npos) << id;
        EXPECT_EQ(text.find("%1", at + 1), std::string::npos) << id;
        EXPECT_TRUE(texts.insert(text).second) << "two reasons share a text";
    }
}

// Hand-counted bytes: half-width katakana are one byte each, kana and kanji
// two, and \n is a single 0x0A.
TEST(StringTable, HalfWidthFormsAreSingleBytes)
{
    EXPECT_EQ(Loaded(AFX_IDS_IDLEMESSAGE), "\xDA\xC3\xDE\xA8");
    EXPECT_EQ(Loaded(AFX_IDS_UNTITLED), "\x96\xB3\x91\xE8");

    const std::string filter = Loaded(AFX_IDS_ALLFILTER);
    EXPECT_EQ(filter.size(), 18u);
    EXPECT_EQ(filter.substr(8, 4), "\xCC\xA7\xB2\xD9");
    EXPECT_EQ(filter.substr(12), " (*.*)");

    EXPECT_EQ(Loaded(AFX_IDP_UNREG_DONE).size(), 90u);
    EXPECT_EQ(Loaded(AFX_IDS_APP_TITLE).size(), 11u);

    const std::string open = Loaded(ID_FILE_OPEN);
    ASSERT_EQ(open.size(), 21u);
    EXPECT_EQ(open[16], '\n');
    EXPECT_EQ(open.substr(17), "\x8A\x4A\x82\xAD");
}

// A character without a CP932 form would reach the program as '?'.
TEST(StringTable, EveryTextSurvivesTheRoundTripThroughCp932)
{
    for (std::span<const StringResource> table : {ProgramStrings, FrameworkStrings}) {
        for (const StringResource& row : table) {
            const QString text = LoadResourceText(row.id);
            EXPECT_FALSE(text.isEmpty()) << row.id;
            EXPECT_EQ(DecodeShiftJis(Loaded(row.id)), text) << row.id;
        }
    }
}

// The frame takes its caption from field 0 and the document its default
// title from field 1, so a lost or extra separator shifts every field.
TEST(StringTable, TemplateStringHasItsSevenFields)
{
    const QStringList fields = LoadResourceText(128).split(QChar('\n'));
    const QStringList expected = {
        "TekRumPalvo", "", "TekRum", "", "", "TekRumPalvo.Document", "TekRum Document",
    };
    EXPECT_EQ(fields, expected);
}

// Ids without a row, among them the Help command, which has no prompt, and
// framework texts this program never shows; a failed load leaves nothing of a
// previous text behind.
TEST(StringTable, MissingIdsLoadNothing)
{
    for (UINT id : {0u, 1u, 100u, 129u, 32772u, 57605u, 57670u, 61184u, 61708u, 61888u, 65535u}) {
        std::string bytes = "previous";
        EXPECT_FALSE(LoadResourceString(id, bytes)) << id;
        EXPECT_TRUE(bytes.empty()) << id;
        EXPECT_TRUE(LoadResourceText(id).isNull()) << id;
        EXPECT_EQ(FindStringResource(id), nullptr) << id;
    }
}
