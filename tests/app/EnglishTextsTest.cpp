#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QString>

#include "platform/FrameworkIds.h"
#include "platform/ResourceLookup.h"
#include "platform/Translation.h"
#include "platform/resources/TranslatedText.h"
#include "platform/text/ShiftJis.h"
#include "race/Roster.h"
#include "res/ResourceTables.h"
#include "res/resource.h"
#include "scene/ResultBoard.h"
#include "scene/ViewReading.h"
#include "tests/support/ProgramLanguage.h"

namespace {

QString FromUtf16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

bool HasJapanese(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return true;
    return false;
}

// Every Japanese text the program can show or read out, wherever it is kept.
std::vector<QString> ProgramTexts()
{
    std::vector<QString> texts;
    for (const auto& row : ProgramStrings)
        texts.push_back(FromUtf16(row.text));
    for (const auto& row : FrameworkStrings)
        texts.push_back(FromUtf16(row.text));
    for (const auto& menu : MenuResources)
        for (const auto& popup : menu.popups) {
            texts.push_back(FromUtf16(popup.text));
            for (const auto& item : popup.items)
                texts.push_back(FromUtf16(item.text));
        }
    for (const auto& dialog : DialogResources) {
        texts.push_back(FromUtf16(dialog.caption));
        for (const auto& control : dialog.controls)
            texts.push_back(FromUtf16(control.text));
    }
    for (std::string_view name : RacerRoster)
        texts.push_back(DecodeShiftJis(name));
    for (std::string_view fortune : FortuneTable)
        texts.push_back(DecodeShiftJis(fortune));
    texts.push_back(DecodeShiftJis(PromptText));
    texts.push_back(DecodeShiftJis(ResultHeading));
    texts.push_back(DecodeShiftJis(ChosenRacerMark));
    // The Help command's two messages, written in the frame's code.
    texts.push_back(QString::fromUtf8("help.htmlはありますが、開けるプログラムがありませんでした。"));
    texts.push_back(QString::fromUtf8("help.htmlを同じフォルダにおいてください。"));
    std::erase_if(texts, [](const QString& text) { return !HasJapanese(text); });
    return texts;
}

// What must come through a translation unchanged: the lines (a status prompt
// and its tooltip name), the shortcut label, the file name's place.
QString Skeleton(const QString& text)
{
    QString skeleton;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            skeleton += u'|';
        if (text.mid(i, 2) == u"%1")
            skeleton += u'%';
        if (text[i] == u'\t') {
            skeleton += text.mid(i);
            break;
        }
    }
    return skeleton;
}

}  // namespace

// Guards the English set against a text the translator missed (it would show
// in Japanese script to an English reader and be read out as "Chinese
// letter"), one that is not plain ASCII (the program holds CP932 bytes), and a
// translation that loses a line, the file name or the shortcut label.
TEST(EnglishTexts, EveryJapaneseTextHasAnAsciiTranslationOfTheSameShape)
{
    for (const QString& japanese : ProgramTexts()) {
        const QString english = TranslatedText(japanese, TextLanguage::English);
        EXPECT_NE(english, japanese) << "no English for " << japanese.toStdString();
        for (const QChar c : english)
            EXPECT_TRUE((c.unicode() >= 0x20 && c.unicode() < 0x7F) || c == u'\n' || c == u'\t')
                << english.toStdString() << " holds U+" << std::hex << static_cast<int>(c.unicode());
        EXPECT_EQ(Skeleton(english), Skeleton(japanese)) << english.toStdString();
    }
}

// Guards the English menu's keys: each title and item keeps one mnemonic, and
// no two items of one menu (or two titles of the bar) share a letter, which
// would make Alt+letter pick the wrong one.
TEST(EnglishTexts, MenuMnemonicsStayOneALetterAndDistinct)
{
    const auto mnemonic = [](const QString& text) -> QChar {
        const qsizetype at = text.indexOf(u'&');
        EXPECT_GE(at, 0) << text.toStdString();
        EXPECT_EQ(text.count(u'&'), 1) << text.toStdString();
        return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
    };
    for (const auto& menu : MenuResources) {
        std::set<QChar> titles;
        for (const auto& popup : menu.popups) {
            const QChar title = mnemonic(TranslatedText(FromUtf16(popup.text), TextLanguage::English));
            EXPECT_TRUE(title.isLetter());
            EXPECT_TRUE(titles.insert(title).second) << "two menus on " << title.toLatin1();
            std::set<QChar> items;
            for (const auto& item : popup.items) {
                if (item.text.empty())
                    continue;
                const QChar key = mnemonic(TranslatedText(FromUtf16(item.text), TextLanguage::English));
                EXPECT_TRUE(key.isLetter());
                EXPECT_TRUE(items.insert(key).second) << "two items on " << key.toLatin1();
            }
        }
    }
}

// Guards both sets through the program's own loading: the Japanese reader gets
// the stored bytes exactly, the English reader the translation, for the string
// table, the race's texts and the texts of the framework's messages.
TEST(EnglishTexts, LoadingGivesEachLanguageItsOwnText)
{
    const std::string noChoiceJapanese =
        EncodeShiftJis(QString::fromUtf8("結果：なし　車を選んでいません　ｸﾘｯｸか1から6のｷｰで車を選べます"));
    std::string loaded;
    {
        ProgramLanguageFor japanese(TextLanguage::Japanese);
        ASSERT_TRUE(LoadResourceString(IDS_NO_CAR_CHOSEN, loaded));
        EXPECT_EQ(loaded, noChoiceJapanese);
        EXPECT_EQ(TranslateText(FortuneTable[0]), FortuneTable[0]);
        EXPECT_EQ(TranslateText(FortuneTable[0]).data(), FortuneTable[0].data());
    }
    {
        ProgramLanguageFor english(TextLanguage::English);
        ASSERT_TRUE(LoadResourceString(IDS_NO_CAR_CHOSEN, loaded));
        EXPECT_EQ(loaded, "Result: none  No car chosen  Click a car or press 1 to 6 to choose");
        EXPECT_EQ(TranslateText(FortuneTable[3]), "Result: Some luck  You may see a blue screen once or so");
        EXPECT_EQ(TranslateText(RacerRoster[1]), "2:Mukaeru Shumai (Dumpling)");
        // A text the translation does not know stays as it is.
        EXPECT_EQ(TranslateText("TekRumPalvo"), "TekRumPalvo");
        ASSERT_TRUE(LoadResourceString(AFX_IDS_APP_TITLE, loaded));
        EXPECT_EQ(loaded, "TekRumPalvo");
    }
}
