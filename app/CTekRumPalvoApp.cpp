#include "app/CTekRumPalvoApp.h"

#include "app/CMainFrame.h"
#include "app/CTekRumPalvoDoc.h"
#include "app/CTekRumPalvoView.h"
#include "platform/CDocTemplate.h"
#include "platform/FrameworkIds.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CTekRumPalvoApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CTekRumPalvoApp::CTekRumPalvoApp() = default;
CTekRumPalvoApp::~CTekRumPalvoApp() = default;

BOOL CTekRumPalvoApp::InitInstance()
{
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTekRumPalvoDoc),
                                          RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CTekRumPalvoView)));
    OnFileNew();
    if (!m_pMainWnd)
        return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}
