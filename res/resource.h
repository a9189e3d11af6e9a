#pragma once

// The program's own resource and command ids. The framework's ids are in
// platform/FrameworkIds.h; the picture ids belong to the scene.

#include "platform/WinTypes.h"

// The main frame's menu, accelerator table, icon group and document-template
// string all share this number: the template finds them all through it.
inline constexpr UINT IDR_MAINFRAME = 128;

// The document icon group. Nothing uses it: the program registers no file type.
inline constexpr UINT IDR_TEKRUMTYPE = 129;

inline constexpr UINT IDD_ABOUTBOX = 100;

// Help > ヘルプ and F1; handled by the main frame's OnHelpPage.
inline constexpr UINT ID_HELP_PAGE = 32772;

// The view's description of the waiting picture ends with this: the keys
// 1 to 6 choose a car as a click does.
inline constexpr UINT IDS_KEYS_CHOOSE_CAR = 137;

// Where the fortune goes on the board of a race started with no car chosen
// (a click between two lanes): why there is none and how to choose one.
inline constexpr UINT IDS_NO_CAR_CHOSEN = 138;

// The places of the board's reading in words, first to sixth, said before
// each name: place p is IDS_BOARD_PLACE_1 + p - 1.
inline constexpr UINT IDS_BOARD_PLACE_1 = 139;
inline constexpr UINT IDS_BOARD_PLACE_2 = 140;
inline constexpr UINT IDS_BOARD_PLACE_3 = 141;
inline constexpr UINT IDS_BOARD_PLACE_4 = 142;
inline constexpr UINT IDS_BOARD_PLACE_5 = 143;
inline constexpr UINT IDS_BOARD_PLACE_6 = 144;
// Said before the chosen car's name in the board's reading.
inline constexpr UINT IDS_BOARD_YOUR_CAR = 145;
