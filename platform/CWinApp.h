#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/CCmdTarget.h"

class CDocTemplate;
class CDocument;
class CWnd;

// The application: one program-wide object, constructed before the program
// starts and destroyed after it ends. It owns the document templates, runs the
// message loop, and is the last stop of every command.
class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    void CloseAllDocuments(BOOL bEndSession);
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);

    // Command handlers the program's own map may bind.
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    std::string m_pszAppName;
    std::string m_pszExeName;
    std::string m_pszProfileName;
    std::string m_pszRegistryKey;

protected:
    std::vector<CDocTemplate*> m_templates;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// The framework's main routine: prepares the toolkit, runs InitInstance and,
// when it succeeds, the message loop; returns the process's exit code.
int AfxWinMain(int argc, char** argv);
