// The rows of the framework's block of the string table that this program can
// bring on screen: the file dialogs, the document messages, and the reasons a
// document file could not be opened or saved. The framework's other texts are
// left out: nothing here ever shows them.
#include "res/ResourceTables.h"

#include "platform/FrameworkIds.h"

namespace {

constexpr StringResource frameworkStrings[] = {
    {AFX_IDS_OPENFILE, u"開く"},
    {AFX_IDS_SAVEFILE, u"名前を付けて保存"},
    // The file dialogs append the pattern "*.*" themselves.
    {AFX_IDS_ALLFILTER, u"すべてのﾌｧｲﾙ (*.*)"},
    {AFX_IDS_UNTITLED, u"無題"},

    {AFX_IDP_FAILED_TO_OPEN_DOC, u"ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。"},
    {AFX_IDP_FAILED_TO_SAVE_DOC, u"ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, u"空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。"},
    {AFX_IDP_UNREG_DONE,
     u"ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘは削除されています。また、INI ﾌｧｲﾙがある場合は、INI ﾌｧｲﾙも削除されました。"},

    // %1 is the file's name.
    {AFX_IDP_FILE_NOT_FOUND, u"%1 が見つかりません。"},
    {AFX_IDP_FILE_ACCESS_DENIED, u"%1 へのｱｸｾｽが拒否されました。"},
    {AFX_IDP_FILE_IS_DIRECTORY, u"%1 はﾃﾞｨﾚｸﾄﾘです。ﾌｧｲﾙとして開くことはできません。"},
    {AFX_IDP_FILE_READ_ERROR, u"%1 の読み込み中にｴﾗｰが発生しました。"},
    {AFX_IDP_FILE_WRITE_ERROR, u"%1 の書き込み中にｴﾗｰが発生しました。"},
    {AFX_IDP_FILE_DISKFULL, u"ﾃﾞｨｽｸがいっぱいのため、%1 を保存できませんでした。"},
};

} // namespace

constinit const std::span<const StringResource> FrameworkStrings = frameworkStrings;
