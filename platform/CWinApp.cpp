/*
 * Keeps the current application object and passes document work to its templates. The constructor
 * publishes the object for AfxGetApp, and Run then holds the event loop until the program quits
 * and ends through ExitInstance.
 */
#include "platform/CWinApp.h"

#include <QApplication>

#include "platform/CDocTemplate.h"
#include "platform/CDocument.h"
#include "platform/CWnd.h"
#include "platform/FrameworkIds.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    if (lpszAppName)
        m_pszAppName = lpszAppName;
    g_app = this;
}

CWinApp::~CWinApp()
{
    // The list owns its templates; they go while AfxGetApp still finds this object.
    for (CDocTemplate* t : m_templates)
        delete t;
    // A later application object may have taken the place; leave that one registered.
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    // Without a main window the event loop is never entered.
    if (!m_pMainWnd)
        return ExitInstance();
    QApplication::exec();
    return ExitInstance();
}

int CWinApp::ExitInstance() { return 0; }

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.push_back(pTemplate); }

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* t : m_templates)
        t->CloseAllDocuments(bEndSession);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    if (m_templates.empty())
        return nullptr;
    // The first template added takes every file, so the order of AddDocTemplate calls matters.
    return m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {}

void CWinApp::OnAppExit()
{
    // Sent as a message, so the window's own close handling runs.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}
