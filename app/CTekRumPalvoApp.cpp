#include "app/CTekRumPalvoApp.h"

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CTekRumPalvoDoc.h"
#include "app/CTekRumPalvoView.h"
#include "platform/CCommandLineInfo.h"
#include "platform/CDocTemplate.h"
#include "platform/ConsoleCommand.h"
#include "platform/FrameworkIds.h"
#include "platform/ProgramName.h"
#include "platform/ResourceLookup.h"
#include "res/ProgramNames.h"
#include "res/ResourceTables.h"
#include "res/resource.h"
#include "terminal/TerminalRace.h"

BEGIN_MESSAGE_MAP(CTekRumPalvoApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, &CTekRumPalvoApp::OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CTekRumPalvoApp::CTekRumPalvoApp()
{
    // Before anything is loaded: the layer finds every resource in these,
    // and names the program by these names.
    AfxSetResourceTables(ProgramResourceTables());
    AfxSetProgramName(TheProgramName());
    // "--race K" is answered before the toolkit starts, in the terminal.
    AfxRegisterConsoleCommand("--race", &RunTerminalRace);
}
CTekRumPalvoApp::~CTekRumPalvoApp() = default;

BOOL CTekRumPalvoApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();

    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTekRumPalvoDoc),
                                          RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CTekRumPalvoView)));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;

    // Painted here, before the message loop runs.
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void CTekRumPalvoApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
