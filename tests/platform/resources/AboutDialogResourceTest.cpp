#include <gtest/gtest.h>

#include <string_view>

#include <QRegularExpression>

#include "platform/resources/ResourceTextAndKeys.h"
#include "platform/ResourceLookup.h"
#include "res/resource.h"

// The template's header: style bits, placement, caption (no blank before
// "の") and the font with its full-width letters.
TEST(AboutDialogResource, TemplateHeaderFields)
{
    const DialogResource* dialog = FindDialogResource(IDD_ABOUTBOX);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->style, 0x80C800C0u);
    EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog->exStyle, 0u);
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->y, 0);
    EXPECT_EQ(dialog->cx, 235);
    EXPECT_EQ(dialog->cy, 55);
    EXPECT_EQ(dialog->caption, std::u16string_view(u"TekRumPalvoのﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->fontFace, std::u16string_view(u"\uFF2D\uFF33 \uFF30ゴシック"));
    EXPECT_EQ(dialog->controls.size(), 4u);
}

// Template order is tab and group order; the button must be the one tab stop
// and the default, the icon must name icon group 128.
TEST(AboutDialogResource, ControlsInTemplateOrder)
{
    struct Expected {
        DialogControlKind kind;
        WORD id;
        WORD imageId;
        int x, y, cx, cy;
        DWORD style;
    };
    const Expected expected[] = {
        {DialogControlKind::Static, 0xFFFF, 128, 11, 17, 20, 20, 0x50000003},
        {DialogControlKind::Static, 0xFFFF, 0, 40, 10, 119, 8, 0x50020080},
        {DialogControlKind::Static, 0xFFFF, 0, 40, 25, 119, 8, 0x50020000},
        {DialogControlKind::Button, 1, 0, 178, 7, 50, 14, 0x50030001},
    };
    const DialogResource* dialog = FindDialogResource(IDD_ABOUTBOX);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->controls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const DialogControlResource& c = dialog->controls[i];
        const Expected& e = expected[i];
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.imageId, e.imageId);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.cx, e.cx);
        EXPECT_EQ(c.cy, e.cy);
        EXPECT_EQ(c.style, e.style);
        EXPECT_EQ((c.style & WS_TABSTOP) != 0, i == 3);
    }
    EXPECT_EQ(dialog->controls[0].style & SS_TYPEMASK, SS_ICON);
    EXPECT_TRUE(dialog->controls[0].text.empty());
    EXPECT_EQ(dialog->controls[1].text, std::u16string_view(u"TekRumPalvo Version 1.0"));
    EXPECT_EQ(dialog->controls[3].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(dialog->controls[3].text, std::u16string_view(u"OK"));
}

// The year line is one plain line with a year, short enough for 119 units
// of a proportional 9-point face.
TEST(AboutDialogResource, YearLineIsOneLineWithAYear)
{
    const DialogResource* dialog = FindDialogResource(IDD_ABOUTBOX);
    ASSERT_NE(dialog, nullptr);
    const QString line = ResourceQString(dialog->controls[2].text);
    EXPECT_FALSE(line.contains(QChar('\n')));
    EXPECT_LE(line.size(), 24);
    EXPECT_TRUE(line.contains(QRegularExpression("\\b(19|20)\\d\\d\\b"))) << line.toStdString();
}

TEST(AboutDialogResource, OnlyTheAboutBoxHasATemplate)
{
    for (UINT id : {0u, 1u, 128u, 30721u})
        EXPECT_EQ(FindDialogResource(id), nullptr) << id;
}
