#pragma once

// The program's resources as plain data: string table rows, menus, accelerator
// tables, dialog templates and the version block. No toolkit header may be
// included here: res/ includes this.
//
// Texts are stored as Unicode, exactly as they are shown; "\n" and "\t" are
// line feed and tab, and an ampersand marks the next letter as a mnemonic.
// Whoever hands a text to the program converts it to CP932 at that moment.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/WinTypes.h"

struct StringResource {
    UINT id = 0;
    std::u16string_view text;
};

enum class MenuItemKind { Command, Separator };

struct MenuItemResource {
    MenuItemKind kind = MenuItemKind::Command;
    std::u16string_view text;
    UINT id = 0;
};

// A drop-down menu of the menu bar. The program's menus go one level deep.
struct MenuPopupResource {
    std::u16string_view text;
    std::span<const MenuItemResource> items;
};

struct MenuResource {
    UINT id = 0;
    std::span<const MenuPopupResource> popups;
};

// One row of an accelerator table: flags (FVIRTKEY, FSHIFT, ...), the key,
// and the command it sends.
struct AcceleratorEntry {
    BYTE flags = 0;
    WORD key = 0;
    WORD command = 0;
};

struct AcceleratorResource {
    UINT id = 0;
    std::span<const AcceleratorEntry> entries;
};

// Styles that dialog templates use beside the window styles.
inline constexpr DWORD DS_SETFONT = 0x00000040;
inline constexpr DWORD DS_MODALFRAME = 0x00000080;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD SS_LEFT = 0x00000000;
inline constexpr DWORD SS_ICON = 0x00000003;
inline constexpr DWORD SS_TYPEMASK = 0x0000001F;
inline constexpr DWORD SS_NOPREFIX = 0x00000080;
inline constexpr DWORD BS_PUSHBUTTON = 0x00000000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
inline constexpr DWORD BS_TYPEMASK = 0x0000000F;

// The id of controls that nobody addresses.
inline constexpr WORD IDC_STATIC = 0xFFFF;

// A control's window class; the values are the template's predefined class
// numbers. Whether a static shows text or an icon is in its style.
enum class DialogControlKind : WORD { Button = 0x0080, Static = 0x0082 };

// Positions and sizes are dialog units, from the top left of the client area.
struct DialogControlResource {
    DialogControlKind kind = DialogControlKind::Static;
    WORD id = IDC_STATIC;
    // The text, or, for an icon, empty and the icon group in imageId.
    std::u16string_view text;
    WORD imageId = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    DWORD style = 0;
};

// A classic (not extended) template without menu or own window class.
struct DialogResource {
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    std::u16string_view caption;
    WORD pointSize = 0;
    std::u16string_view fontFace;
    std::span<const DialogControlResource> controls;
};

struct VersionStringResource {
    std::u16string_view key;
    std::u16string_view value;
};

struct VersionTranslation {
    WORD language = 0;
    WORD codePage = 0;
};

// Versions are the four parts, most significant first: 1.0.0.1 is {1, 0, 0, 1}.
struct VersionResource {
    std::array<WORD, 4> fileVersion{};
    std::array<WORD, 4> productVersion{};
    DWORD flagsMask = 0;
    DWORD flags = 0;
    DWORD os = 0;
    DWORD fileType = 0;
    DWORD fileSubtype = 0;
    std::uint64_t fileDate = 0;
    // Language and code page as eight hex digits, e.g. "041104B0".
    std::u16string_view stringTableName;
    std::span<const VersionStringResource> strings;
    VersionTranslation translation;
};

// Every table of the program's resources, as the program hands them to the
// layer at start-up.
struct ResourceTables {
    // The string table in two blocks: the program's own texts and the rows of
    // the framework's block that the program can show.
    std::span<const StringResource> programStrings;
    std::span<const StringResource> frameworkStrings;
    std::span<const MenuResource> menus;
    std::span<const AcceleratorResource> accelerators;
    std::span<const DialogResource> dialogs;
    const VersionResource* version = nullptr;
};
