#include <gtest/gtest.h>

#include <iconv.h>

#include <set>
#include <span>
#include <string>

#include <QString>
#include <QStringList>

#include "platform/FrameworkIds.h"
#include "platform/resources/ResourceTextAndKeys.h"
#include "platform/ResourceLookup.h"
#include "platform/text/ShiftJis.h"
#include "res/ResourceTables.h"

namespace {

// glibc's CP932 table, independent of the toolkit's converter that the layer
// uses, so that both have to agree on every byte. Empty when a character has
// no form in the target.
std::string Convert(const char* to, const char* from, const std::string& text)
{
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << from << " to " << to;
    std::string in = text;
    std::string out(in.size() * 4 + 1, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t srcLeft = in.size();
    std::size_t dstLeft = out.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        return {};
    out.resize(out.size() - dstLeft);
    return out;
}

std::string Cp932(const std::string& utf8) { return Convert("CP932", "UTF-8", utf8); }

std::string Loaded(UINT id)
{
    std::string bytes;
    EXPECT_TRUE(LoadResourceString(id, bytes)) << id;
    return bytes;
}

std::string Utf8(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

struct Row {
    UINT id;
    const char* text;
};

// The texts that reach the screen, by number: the caption and the message
// boxes' title, the untitled document's name, the file dialogs' titles and
// filter, the framework's messages, and the keys phrase the view's reading
// gives a screen reader, the board's line for a race without a chosen
// car, and the words the board's reading says before each name. The window has no status bar and no toolbar, so the
// command prompts are never shown.
const Row shownRows[] = {
    {57344, "TekRumPalvo"},
    {137, "ｷｰﾎﾞｰﾄﾞの1から6でも選べます"},
    {138, "結果：なし　車を選んでいません　ｸﾘｯｸか1から6のｷｰで車を選べます"},
    {139, "いちばん"},
    {140, "にばん"},
    {141, "さんばん"},
    {142, "よんばん"},
    {143, "ごばん"},
    {144, "ろくばん"},
    {145, "あなたのくるま"},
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

} // namespace

// A wrong text, a swapped id or a full-width form where a half-width one
// belongs shows up as different bytes from those the program must show.
TEST(StringTable, TheShownTextsLoadAsTheirExactCp932Bytes)
{
    for (const Row& row : shownRows)
        EXPECT_EQ(Loaded(row.id), Cp932(row.text)) << row.id;
}

// Every row of both blocks, through glibc's table and back: a character
// without a CP932 form would reach the program as '?', and the layer's own
// converter must give the bytes and the text that glibc gives. No id twice.
TEST(StringTable, EveryTextMakesTheRoundTripThroughCp932)
{
    std::set<UINT> ids;
    for (std::span<const StringResource> table : {ProgramStrings, FrameworkStrings}) {
        for (const StringResource& row : table) {
            EXPECT_TRUE(ids.insert(row.id).second) << "id " << row.id << " twice";
            const std::string text = Utf8(row.text);
            const std::string bytes = Cp932(text);
            EXPECT_FALSE(bytes.empty()) << row.id << " has no CP932 form: " << text;
            EXPECT_EQ(Convert("UTF-8", "CP932", bytes), text) << row.id;
            EXPECT_EQ(Loaded(row.id), bytes) << row.id;
            EXPECT_EQ(LoadResourceText(row.id).toStdString(), text) << row.id;
            EXPECT_EQ(DecodeShiftJis(bytes).toStdString(), text) << row.id;
        }
    }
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
