#pragma once

// The framework's command and string ids, the accelerator flags and the
// virtual-key codes, under the framework's usual names. No toolkit header may
// be included here: app/ includes this.

#include "platform/WinTypes.h"

// Commands of the framework's standard menus. The program's string table holds
// a prompt for most of them, although only a few are ever issued here.
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 57608;

// The recent-file entries: one consecutive run, so that an entry's index is
// its id minus ID_FILE_MRU_FIRST.
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616;
inline constexpr UINT ID_FILE_MRU_FILE2 = 57617;
inline constexpr UINT ID_FILE_MRU_FILE3 = 57618;
inline constexpr UINT ID_FILE_MRU_FILE4 = 57619;
inline constexpr UINT ID_FILE_MRU_FILE5 = 57620;
inline constexpr UINT ID_FILE_MRU_FILE6 = 57621;
inline constexpr UINT ID_FILE_MRU_FILE7 = 57622;
inline constexpr UINT ID_FILE_MRU_FILE8 = 57623;
inline constexpr UINT ID_FILE_MRU_FILE9 = 57624;
inline constexpr UINT ID_FILE_MRU_FILE10 = 57625;
inline constexpr UINT ID_FILE_MRU_FILE11 = 57626;
inline constexpr UINT ID_FILE_MRU_FILE12 = 57627;
inline constexpr UINT ID_FILE_MRU_FILE13 = 57628;
inline constexpr UINT ID_FILE_MRU_FILE14 = 57629;
inline constexpr UINT ID_FILE_MRU_FILE15 = 57630;
inline constexpr UINT ID_FILE_MRU_FILE16 = 57631;
inline constexpr UINT ID_FILE_MRU_FIRST = ID_FILE_MRU_FILE1;
inline constexpr UINT ID_FILE_MRU_LAST = ID_FILE_MRU_FILE16;

inline constexpr UINT ID_EDIT_CLEAR = 57632;
inline constexpr UINT ID_EDIT_CLEAR_ALL = 57633;
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_FIND = 57636;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_REPEAT = 57640;
inline constexpr UINT ID_EDIT_REPLACE = 57641;
inline constexpr UINT ID_EDIT_SELECT_ALL = 57642;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_EDIT_REDO = 57644;
inline constexpr UINT ID_WINDOW_SPLIT = 57653;

inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
// The general help request, which F1 turns into inside dialogs and open menus.
inline constexpr UINT ID_HELP = 57670;
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;

// Status-bar indicators; their texts are in the string table under these ids.
inline constexpr UINT ID_INDICATOR_EXT = 59136;
inline constexpr UINT ID_INDICATOR_CAPS = 59137;
inline constexpr UINT ID_INDICATOR_NUM = 59138;
inline constexpr UINT ID_INDICATOR_SCRL = 59139;
inline constexpr UINT ID_INDICATOR_OVR = 59140;
inline constexpr UINT ID_INDICATOR_REC = 59141;
inline constexpr UINT ID_INDICATOR_KANA = 59142;

// Strings of the program's block that the framework itself loads.
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;
// The layer's own: the answers to --help and --version, given on standard
// output before the toolkit starts. The usage names the command as %1; the
// notice (copyright, licence) follows the version's line. A program without a
// usage answers no --help.
inline constexpr UINT AFX_IDS_USAGE = 57568;
inline constexpr UINT AFX_IDS_VERSION_NOTICE = 57569;

// Strings of the framework's own block.
inline constexpr UINT AFX_IDS_OPENFILE = 61440;
inline constexpr UINT AFX_IDS_SAVEFILE = 61441;
inline constexpr UINT AFX_IDS_ALLFILTER = 61442;
inline constexpr UINT AFX_IDS_UNTITLED = 61443;
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
inline constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
inline constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
inline constexpr UINT AFX_IDP_UNREG_DONE = 61707;

// Why a document file could not be opened or saved; each text names the file
// as %1. They sit in the framework's run of file-error causes (61856-61870),
// on the slot of the nearest cause where the framework has one.
inline constexpr UINT AFX_IDP_FILE_NOT_FOUND = 61858;
inline constexpr UINT AFX_IDP_FILE_ACCESS_DENIED = 61861;
inline constexpr UINT AFX_IDP_FILE_IS_DIRECTORY = 61862;
inline constexpr UINT AFX_IDP_FILE_READ_ERROR = 61866;
inline constexpr UINT AFX_IDP_FILE_WRITE_ERROR = 61867;
inline constexpr UINT AFX_IDP_FILE_DISKFULL = 61869;

// Accelerator flags. Without FVIRTKEY the key is a character code.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

// Virtual-key codes. Letters and digits are their own upper-case ASCII codes
// ('C', 'N', ...), so they need no names.
inline constexpr WORD VK_BACK = 0x08;
inline constexpr WORD VK_TAB = 0x09;
inline constexpr WORD VK_RETURN = 0x0D;
inline constexpr WORD VK_ESCAPE = 0x1B;
inline constexpr WORD VK_SPACE = 0x20;
inline constexpr WORD VK_INSERT = 0x2D;
inline constexpr WORD VK_DELETE = 0x2E;
inline constexpr WORD VK_F1 = 0x70;
inline constexpr WORD VK_F6 = 0x75;
inline constexpr WORD VK_F24 = 0x87;
