// The program's block of the string table. Most rows are prompts and names
// for a status bar and a toolbar that this window does not have; they are kept
// so that the table is the program's whole table.
#include "res/ResourceTables.h"

#include "platform/FrameworkIds.h"
#include "res/resource.h"

namespace {

constexpr StringResource programStrings[] = {
    // Window title, document name, new-file type, filter name, filter
    // extension, file-type id and file-type name.
    {IDR_MAINFRAME, u"TekRumPalvo\n\nTekRum\n\n\nTekRumPalvo.Document\nTekRum Document"},

    {AFX_IDS_APP_TITLE, u"TekRumPalvo"},
    // Read out with the waiting picture, never drawn.
    {IDS_KEYS_CHOOSE_CAR, u"ｷｰﾎﾞｰﾄﾞの1から6でも選べます"},
    // Drawn and read in the fortune's place when no car was chosen.
    {IDS_NO_CAR_CHOSEN, u"結果：なし　車を選んでいません　ｸﾘｯｸか1から6のｷｰで車を選べます"},
    // Read out before each name of the board, never drawn: the place, and
    // for the chosen car that it is the user's. In kana, which a voice
    // without kanji readings still says.
    {IDS_BOARD_PLACE_1, u"いちばん"},
    {IDS_BOARD_PLACE_2, u"にばん"},
    {IDS_BOARD_PLACE_3, u"さんばん"},
    {IDS_BOARD_PLACE_4, u"よんばん"},
    {IDS_BOARD_PLACE_5, u"ごばん"},
    {IDS_BOARD_PLACE_6, u"ろくばん"},
    {IDS_BOARD_YOUR_CAR, u"あなたのくるま"},
    {AFX_IDS_IDLEMESSAGE, u"ﾚﾃﾞｨ"},

    // The answers to --help (%1 is the command) and, after the version's
    // line, to --version, as GNU programs give them.
    {AFX_IDS_USAGE,
     u"Usage: %1 [file]\n"
     u"       %1 /p file | /pt file [printer driver port]\n"
     u"       %1 /dde | /Unregister | /Unregserver\n"
     u"       %1 --help | --version\n"
     u"\n"
     u"Tells your PC's fortune by a car race. A file named on the command line is\n"
     u"opened as the (always empty) document and enters the recent-file list.\n"
     u"\n"
     u"  /p file, /pt file ...      open the file without a window, and end\n"
     u"  /dde                       end at once\n"
     u"  /Unregister, /Unregserver  delete the settings, and end\n"
     u"  /Embedding, /Automation    accepted; they change nothing\n"
     u"  --race K                   race with car K (1-6) in the terminal, no window\n"
     u"  --help                     show this text\n"
     u"  --version                  show the version\n"
     u"\n"
     u"Switches begin with - or with /; an argument that begins with / and is not a\n"
     u"switch name is a file. Other switches are ignored. The display is chosen by\n"
     u"the environment (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM), not by options.\n"
     u"\n"
     u"Settings: $XDG_CONFIG_HOME/Local AppWizard-Generated Applications/TekRumPalvo.conf\n"
     u"(~/.config/... when XDG_CONFIG_HOME is unset), written when the program ends.\n"},
    {AFX_IDS_VERSION_NOTICE,
     u"Copyright (C) 2026 The TekRumPalvo developers\n"
     u"License MIT: <https://opensource.org/licenses/MIT>\n"
     u"This is free software: you are free to change and redistribute it.\n"
     u"There is NO WARRANTY, to the extent permitted by law.\n"},

    // Command prompts: the status-bar text, then after \n the tooltip name.
    {ID_FILE_NEW, u"新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {ID_FILE_OPEN, u"既存のﾌｧｲﾙを開く\n開く"},
    {ID_FILE_CLOSE, u"作業中のﾌｧｲﾙを閉じる\n閉じる"},
    {ID_FILE_SAVE, u"作業中のﾌｧｲﾙを上書きして保存\n保存"},
    {ID_FILE_SAVE_AS, u"作業中のﾌｧｲﾙを新しい名前で保存\n名前をつけて保存"},

    {ID_FILE_MRU_FILE1, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE2, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE3, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE4, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE5, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE6, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE7, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE8, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE9, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE10, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE11, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE12, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE13, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE14, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE15, u"指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE16, u"指定のﾌｧｲﾙを開く"},

    {ID_EDIT_CLEAR, u"選択範囲を消去\n消去"},
    {ID_EDIT_CLEAR_ALL, u"すべて消去\nすべて消去"},
    {ID_EDIT_COPY, u"選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟｰ"},
    {ID_EDIT_CUT, u"選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
    {ID_EDIT_FIND, u"指定した文字列の検索\n検索"},
    {ID_EDIT_PASTE, u"ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
    {ID_EDIT_REPEAT, u"直前に行った動作を繰り返す\n繰り返し"},
    {ID_EDIT_REPLACE, u"指定した文字列を他の文字列で置換\n置換"},
    {ID_EDIT_SELECT_ALL, u"ﾌｧｲﾙ内のすべてを選択\nすべて選択"},
    {ID_EDIT_UNDO, u"直前に行った動作を元に戻す\n元に戻す"},
    {ID_EDIT_REDO, u"直前に行った動作を繰り返す\n繰り返す"},

    {ID_WINDOW_SPLIT, u"作業中のｳｨﾝﾄﾞｳを分割\n分割"},

    {ID_APP_ABOUT, u"ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {ID_APP_EXIT, u"ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},

    {ID_NEXT_PANE, u"次のｳｨﾝﾄﾞｳに切り替える\n次のﾍﾟｲﾝ"},
    {ID_PREV_PANE, u"前のｳｨﾝﾄﾞｳに切り替える\n前のﾍﾟｲﾝ"},

    {ID_INDICATOR_EXT, u"EXT"},
    {ID_INDICATOR_CAPS, u"CAP"},
    {ID_INDICATOR_NUM, u"NUM"},
    {ID_INDICATOR_SCRL, u"SCRL"},
    {ID_INDICATOR_OVR, u"上書"},
    {ID_INDICATOR_REC, u"記録"},
    {ID_INDICATOR_KANA, u"ｶﾅ"},
};

} // namespace

constinit const std::span<const StringResource> ProgramStrings = programStrings;
