#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CCmdTarget.h"
#include "platform/base/FileIdentity.h"
#include "platform/ProfileStore.h"

class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CWnd;

// The application: one program-wide object, constructed before the program
// starts and destroyed after it ends. It owns the document templates, the
// profile and the recent-file list, carries out the command line, runs the
// message loop, and is the last stop of every command.
class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // What the framework records before InitApplication: the arguments after
    // the program's own name (bytes, exactly as the process received them) and
    // the names. The executable name is argv[0]'s file name without its
    // extension; the application name is the one given to the constructor,
    // else string 57344, else the executable name; the profile name is the
    // executable name plus ".INI" until SetRegistryKey.
    void SetCurrentHandles(int argc, char** argv);

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int Run();
    // Writes the profile back (unless the unregister command ran); returns the
    // process's exit code.
    virtual int ExitInstance();
    // The same write of the profile, for a process that ends without coming
    // back to ExitInstance (the toolkit calls exit() when the display goes
    // away); nothing when ExitInstance has begun, or this has run, already.
    void SaveProfileAtProcessExit();

    // Profile: after SetRegistryKey, the per-user profile of the company key
    // and the application name. Reads that fail give the default, writes that
    // fail do nothing; neither is reported, except that the exit's write
    // (SaveStdProfileSettings, the whole profile in one step, with the recent
    // list merged into the one stored meanwhile) says on stderr why it failed.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    std::string GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry,
                                 LPCSTR lpszDefault = nullptr) const;
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) const;
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    // Removes the profile (and the company folder when nothing else is in it).
    virtual BOOL Unregister();

    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }

    // The command line: parsed from the recorded arguments, then carried out.
    // ProcessShellCommand returns whether start-up goes on.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
    void CloseAllDocuments(BOOL bEndSession);
    // Opens the file as the document; nullptr (after the file-error message)
    // when it cannot be opened. The document's own file is not opened again.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    // The open or save-as dialog with the templates' filters and "all files";
    // *asked as PromptForFileName gives it.
    BOOL DoPromptFileName(std::string& fileName, UINT nIDSTitle, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate, std::optional<FileIdentity>* asked = nullptr);

    // Dialogs once needed this for a three-dimensional look; on this system
    // they always have the desktop's look, so it does nothing. Its result,
    // which the program ignores, is TRUE.
    BOOL Enable3dControlsStatic() { return TRUE; }

    // Command handlers the program's own map may bind.
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();

    // The show command for the main window's first showing, which uses it up:
    // -1 once it has been taken.
    int TakeShowCommand();
    // The main window is gone, and with it the program: it ends once the
    // messages already posted are handled.
    void MainWindowDestroyed();

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    std::string m_strAppName;
    std::string m_strExeName;
    std::string m_strProfileName;
    std::string m_strRegistryKey;
    // The print preview's page count; kept only to be written back.
    UINT m_nNumPreviewPages = 0;

protected:
    std::vector<CDocTemplate*> m_templates;

    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::string> m_arguments{};
    bool m_bHandlesSet = false;
    // Set by the unregister command: the profile must not come back at exit.
    bool m_bProfileUnregistered = false;
    // Set once the exit's profile write has begun, by either path.
    std::atomic<bool> m_bExitWriteBegun{false};
    ProfileStore m_profile{};
    std::unique_ptr<CRecentFileList> m_pRecentFileList{};
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// Lets dialogs host ActiveX controls. No dialog of the program holds one and
// the controls do not exist on this system, so it does nothing.
void AfxEnableControlContainer();

// The framework's main routine: prepares the toolkit, runs InitInstance and,
// when it succeeds, the message loop; returns the process's exit code.
int AfxWinMain(int argc, char** argv);
