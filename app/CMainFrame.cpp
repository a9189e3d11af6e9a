#include "app/CMainFrame.h"

#include <string>

#include "platform/MessageBox.h"
#include "platform/ShellExecute.h"
#include "platform/Translation.h"
#include "res/resource.h"
#include "scene/Layout.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_COMMAND(ID_HELP_PAGE, &CMainFrame::OnHelpPage)
    ON_MESSAGE(WM_SHELLEXECUTEFAILED, &CMainFrame::OnHelpPageFailed)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.cx = FrameWidth;
    cs.cy = FrameHeight;
    // Where the title bar and the menu bar take more of that than the track
    // can spare, the window grows just enough to show the whole track.
    SetMinViewSize(CSize(SceneLayout::TrackWidth, SceneLayout::TrackHeight));
    // No thick frame and no maximise box: the window keeps its size.
    cs.style = static_cast<LONG>(WS_SYSMENU | WS_MINIMIZEBOX);
    return TRUE;
}

void CMainFrame::OnHelpPage()
{
    // Nothing is remembered: each Help command looks for the page again. The
    // reader's language has a page of its own where it is there; the
    // program's own page serves where it is not.
    const std::string page(TranslateText("help.html"));
    INT_PTR result = ShellExecuteA(this, "open", page.c_str(), nullptr, nullptr, SW_SHOW);
    if ((result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND) && page != "help.html")
        result = ShellExecuteA(this, "open", "help.html", nullptr, nullptr, SW_SHOW);
    if (result <= 32)
        ShowHelpPageFailure(result);
}

// The desktop's opener was started but could not show the page, told as soon
// as the opener has ended.
LRESULT CMainFrame::OnHelpPageFailed(WPARAM wParam, LPARAM)
{
    ShowHelpPageFailure(static_cast<INT_PTR>(wParam));
    return 0;
}

// Asking for the page to be put in place helps only where it is missing;
// where it is there and nothing could open it, that is what the user hears.
void CMainFrame::ShowHelpPageFailure(INT_PTR failure)
{
    if (failure == SE_ERR_NOASSOC)
        ShowHelpPageUnopened();
    else
        ShowHelpPageMissing();
}

void CMainFrame::ShowHelpPageUnopened()
{
    AfxMessageBox("help.htmlはありますが、開けるプログラムがありませんでした。", MB_OK);
}

void CMainFrame::ShowHelpPageMissing()
{
    AfxMessageBox("help.htmlを同じフォルダにおいてください。", MB_OK);
}
