// The main frame's menu and accelerator table, the About box's template and
// the version block.
#include "res/ResourceTables.h"

#include "platform/FrameworkIds.h"
#include "res/resource.h"

namespace {

// The menu bar. The text after \t is the shortcut label that the item shows;
// the key itself comes from the accelerator table.
constexpr MenuItemResource fileMenu[] = {
    {MenuItemKind::Command, u"ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", ID_APP_EXIT},
};

constexpr MenuItemResource helpMenu[] = {
    {MenuItemKind::Command, u"ヘルプ(&H)\tF1", ID_HELP_PAGE},
    {MenuItemKind::Separator, {}, 0},
    {MenuItemKind::Command, u"TekRumPalvo のﾊﾞｰｼﾞｮﾝ情報(&A)...", ID_APP_ABOUT},
};

constexpr MenuPopupResource mainFrameMenu[] = {
    {u"ﾌｧｲﾙ(&F)", fileMenu},
    {u"ﾍﾙﾌﾟ(&H)", helpMenu},
};

constexpr MenuResource menus[] = {
    {IDR_MAINFRAME, mainFrameMenu},
};

// All virtual-key entries that leave the menu bar unflashed. The order is the
// resource's; where two entries send the same command, both stay.
constexpr BYTE key = FVIRTKEY | FNOINVERT;

constexpr AcceleratorEntry mainFrameKeys[] = {
    {key | FCONTROL, 'C', ID_EDIT_COPY},
    {key | FCONTROL, 'N', ID_FILE_NEW},
    {key | FCONTROL, 'O', ID_FILE_OPEN},
    {key | FCONTROL, 'S', ID_FILE_SAVE},
    {key | FCONTROL, 'V', ID_EDIT_PASTE},
    {key | FALT, VK_BACK, ID_EDIT_UNDO},
    {key | FSHIFT, VK_DELETE, ID_EDIT_CUT},
    {key, VK_F1, ID_HELP_PAGE},
    {key, VK_F6, ID_NEXT_PANE},
    {key | FSHIFT, VK_F6, ID_PREV_PANE},
    {key | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {key | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
    {key | FCONTROL, 'X', ID_EDIT_CUT},
    {key | FCONTROL, 'Z', ID_EDIT_UNDO},
};

constexpr AcceleratorResource acceleratorTables[] = {
    {IDR_MAINFRAME, mainFrameKeys},
};

// The About box. The version line is fixed text, not taken from the version
// block; it has no prefix processing, so an ampersand in it would show as is.
constexpr DialogControlResource aboutBoxControls[] = {
    {DialogControlKind::Static, IDC_STATIC, {}, IDR_MAINFRAME, 11, 17, 20, 20,
     WS_CHILD | WS_VISIBLE | SS_ICON},
    {DialogControlKind::Static, IDC_STATIC, u"TekRumPalvo Version 1.0", 0, 40, 10, 119, 8,
     WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX},
    {DialogControlKind::Static, IDC_STATIC, u"Copyright (C) 2026", 0, 40, 25, 119, 8,
     WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT},
    {DialogControlKind::Button, IDOK, u"OK", 0, 178, 7, 50, 14,
     WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

constexpr DialogResource dialogs[] = {
    // At 0, 0 and without a centring style: the box centres itself on its owner.
    {IDD_ABOUTBOX, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 235,
     55, u"TekRumPalvoのﾊﾞｰｼﾞｮﾝ情報", 9, u"ＭＳ Ｐゴシック", aboutBoxControls},
};

constexpr VersionStringResource versionStrings[] = {
    {u"CompanyName", u""},
    {u"FileDescription", u"TekRumPalvo MFC ｱﾌﾟﾘｹｰｼｮﾝ"},
    {u"FileVersion", u"1, 0, 0, 1"},
    {u"InternalName", u"TekRumPalvo"},
    {u"LegalCopyright", u"Copyright (C) 2026"},
    {u"LegalTrademarks", u""},
    {u"OriginalFilename", u"TekRumPalvo.EXE"},
    {u"ProductName", u"TekRumPalvo ｱﾌﾟﾘｹｰｼｮﾝ"},
    {u"ProductVersion", u"1, 0, 0, 1"},
};

// Every defined flag is valid in the mask, and none is set.
constexpr DWORD allFileFlags = 0x3F;
constexpr DWORD osWindows32 = 4;
constexpr DWORD fileTypeApplication = 1;

} // namespace

constinit const std::span<const MenuResource> MenuResources = menus;
constinit const std::span<const AcceleratorResource> AcceleratorResources = acceleratorTables;
constinit const std::span<const DialogResource> DialogResources = dialogs;

// Japanese (0x0411) in Unicode (code page 1200, 0x04B0).
constinit const VersionResource VersionBlock = {
    {1, 0, 0, 1}, {1, 0, 0, 1}, allFileFlags, 0, osWindows32, fileTypeApplication, 0, 0,
    u"041104B0", versionStrings, {0x0411, 1200},
};

ResourceTables ProgramResourceTables()
{
    return {ProgramStrings, FrameworkStrings, MenuResources, AcceleratorResources,
            DialogResources, &VersionBlock};
}
