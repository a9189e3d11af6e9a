#include <gtest/gtest.h>

#include <string_view>

#include "platform/FrameworkIds.h"
#include "platform/resources/ResourceTextAndKeys.h"
#include "platform/ResourceLookup.h"
#include "res/resource.h"

// The bar, its two popups and their items, in order, with the mnemonics, the
// F1 label after the tab and the blank after the program's name.
TEST(MenuResource, MainFrameMenuHasItsItemsInOrder)
{
    const MenuResource* menu = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->popups.size(), 2u);

    const MenuPopupResource& file = menu->popups[0];
    EXPECT_EQ(file.text, std::u16string_view(u"ﾌｧｲﾙ(&F)"));
    ASSERT_EQ(file.items.size(), 1u);
    EXPECT_EQ(file.items[0].kind, MenuItemKind::Command);
    EXPECT_EQ(file.items[0].text, std::u16string_view(u"ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"));
    EXPECT_EQ(file.items[0].id, 57665u);

    const MenuPopupResource& help = menu->popups[1];
    EXPECT_EQ(help.text, std::u16string_view(u"ﾍﾙﾌﾟ(&H)"));
    ASSERT_EQ(help.items.size(), 3u);
    EXPECT_EQ(help.items[0].kind, MenuItemKind::Command);
    EXPECT_EQ(help.items[0].text, std::u16string_view(u"ヘルプ(&H)\tF1"));
    EXPECT_EQ(help.items[0].id, 32772u);
    EXPECT_EQ(help.items[1].kind, MenuItemKind::Separator);
    EXPECT_TRUE(help.items[1].text.empty());
    EXPECT_EQ(help.items[2].kind, MenuItemKind::Command);
    EXPECT_EQ(help.items[2].text, std::u16string_view(u"TekRumPalvo のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    EXPECT_EQ(help.items[2].id, 57664u);
}

// The shortcut label must sit after a real tab, and the texts reach Qt as the
// same characters.
TEST(MenuResource, TextsReachTheToolkitUnchanged)
{
    const MenuResource* menu = FindMenuResource(IDR_MAINFRAME);
    ASSERT_NE(menu, nullptr);
    const QString help = ResourceQString(menu->popups[1].items[0].text);
    EXPECT_EQ(help.section(QChar('\t'), 1), QString("F1"));
    EXPECT_EQ(help, QString::fromUtf8("ヘルプ(&H)\tF1"));
    EXPECT_EQ(ResourceQString(menu->popups[0].text), QString::fromUtf8("ﾌｧｲﾙ(&F)"));
}

TEST(MenuResource, OnlyTheMainFrameHasAMenu)
{
    for (UINT id : {0u, 1u, 100u, 129u, 130u, 30721u})
        EXPECT_EQ(FindMenuResource(id), nullptr) << id;
}
