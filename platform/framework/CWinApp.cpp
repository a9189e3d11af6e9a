#include "platform/CWinApp.h"

#include <cstdio>
#include <utility>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include "platform/CCommandLineInfo.h"
#include "platform/CDocTemplate.h"
#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/framework/CRecentFileList.h"
#include "platform/CView.h"
#include "platform/desktop/ExitDescriptors.h"
#include "platform/CWnd.h"
#include "platform/boxes/ApplicationRecord.h"
#include "platform/boxes/FileDialog.h"
#include "platform/desktop/ConsoleOutput.h"
#include "platform/framework/FilePath.h"
#include "platform/FrameworkIds.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {

CWinApp* g_app = nullptr;

constexpr const char* RecentFileSection = "Recent File List";
constexpr const char* RecentFileEntry = "File%d";
constexpr const char* PreviewSection = "Settings";
constexpr const char* PreviewEntry = "PreviewPages";
// Rounds of the exit's write when other writers keep getting there first.
constexpr int MaxProfileRounds = 8;

std::string ExecutableName(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(QFileInfo(path).completeBaseName());
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void AfxEnableControlContainer() {}

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    if (lpszAppName)
        m_strAppName = lpszAppName;
    g_app = this;
    SetApplicationRecord(ApplicationRecord{&m_strAppName, &m_pMainWnd});
}

CWinApp::~CWinApp()
{
    for (CDocTemplate* t : m_templates)
        delete t;
    if (g_app == this) {
        g_app = nullptr;
        SetApplicationRecord(ApplicationRecord{});
    }
}

void CWinApp::SetCurrentHandles(int argc, char** argv)
{
    m_bHandlesSet = true;
    m_arguments.clear();
    for (int i = 1; i < argc && argv && argv[i]; ++i)
        m_arguments.emplace_back(argv[i]);

    if (argc > 0 && argv && argv[0])
        m_strExeName = ExecutableName(QFile::decodeName(argv[0]));
    else if (QCoreApplication::instance())
        m_strExeName = ExecutableName(QCoreApplication::applicationFilePath());
    if (m_strAppName.empty() && !LoadResourceString(AFX_IDS_APP_TITLE, m_strAppName))
        m_strAppName = m_strExeName;
    m_strProfileName = m_strExeName + ".INI";
}

BOOL CWinApp::InitApplication()
{
    // A process that did not start through AfxWinMain (a test, say) has no
    // arguments to give; the names still come from the program itself.
    if (!m_bHandlesSet)
        SetCurrentHandles(0, nullptr);
    return TRUE;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    if (!m_pMainWnd)
        return ExitInstance();
    QApplication::exec();
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    m_bExitWriteBegun = true;
    if (!m_bProfileUnregistered)
        SaveStdProfileSettings();
    return 0;
}

void CWinApp::SaveProfileAtProcessExit()
{
    if (!m_bExitWriteBegun.exchange(true) && !m_bProfileUnregistered)
        SaveStdProfileSettings();
}

// --- profile ----------------------------------------------------------------

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_strProfileName = m_strAppName;
    m_profile.SetRegistryKey(m_strRegistryKey, m_strProfileName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    if (nMaxMRU != 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(
            0, RecentFileSection, RecentFileEntry, static_cast<int>(nMaxMRU));
        m_pRecentFileList->ReadList(m_profile);
    }
    m_nNumPreviewPages = GetProfileInt(PreviewSection, PreviewEntry, 0);
}

void CWinApp::SaveStdProfileSettings()
{
    // The whole profile in one write, from the file as it is now: other
    // instances may have stored their recent files since this one started.
    ReleaseExitDescriptors();
    // One that stored them after this one read the file, without the locks,
    // is merged with in another round.
    for (int round = 1;; ++round) {
        m_profile.BeginUpdate();
        if (m_pRecentFileList) {
            m_pRecentFileList->MergeStoredList(m_profile);
            m_pRecentFileList->WriteList(m_profile);
        }
        // Nothing here previews pages: a count found at start-up only passes through.
        if (m_nNumPreviewPages != 0)
            WriteProfileInt(PreviewSection, PreviewEntry, static_cast<int>(m_nNumPreviewPages));
        if (m_profile.EndUpdate())
            return;
        if (!m_profile.ChangedMeanwhile() || round == MaxProfileRounds)
            break;
    }
    if (!m_profile.GetProfilePath().empty()) {
        // The old profile is still there, unchanged; the user should know why
        // this run's files are not in it.
        WriteToStandardError(m_strAppName + ": the profile " + m_profile.GetProfilePath() +
                             " was not saved: " + m_profile.GetWriteError() + "\n");
    }
}

std::string CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry,
                                      LPCSTR lpszDefault) const
{
    return m_profile.GetProfileString(lpszSection ? lpszSection : "", lpszEntry ? lpszEntry : "",
                                      lpszDefault ? lpszDefault : "");
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) const
{
    return m_profile.GetProfileInt(lpszSection ? lpszSection : "", lpszEntry ? lpszEntry : "",
                                   nDefault);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (!lpszSection)
        return FALSE;
    // As in the registry: no entry removes the section, no value the entry.
    if (!lpszEntry)
        return m_profile.DeleteSection(lpszSection);
    return m_profile.WriteProfileString(lpszSection, lpszEntry, lpszValue ? lpszValue : "");
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    if (!lpszSection || !lpszEntry)
        return FALSE;
    return m_profile.WriteProfileInt(lpszSection, lpszEntry, nValue);
}

BOOL CWinApp::Unregister()
{
    // The program never registers a file type with the desktop, so the
    // profile is all there is to remove.
    return m_profile.Unregister();
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (m_pRecentFileList && lpszPathName)
        m_pRecentFileList->Add(lpszPathName);
}

// --- command line -----------------------------------------------------------

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    ParseCommandLineArguments(rCmdInfo, m_arguments);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // Through the program's own map first, as the command would go.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr))
            OnFileNew();
        return m_pMainWnd ? TRUE : FALSE;

    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName.c_str()) ? TRUE : FALSE;

    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // The document's frame stays hidden; printing is the frame's business,
        // and start-up ends whatever it did.
        m_nCmdShow = SW_HIDE;
        if (OpenDocumentFile(rCmdInfo.m_strFileName.c_str()) && m_pMainWnd)
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        return FALSE;

    case CCommandLineInfo::FileDDE:
        // Nobody on this system sends the shell's requests that would follow,
        // so there is nothing to wait for: start-up ends without a window.
        return FALSE;

    case CCommandLineInfo::AppUnregister:
        // Removing the profile counts as done even where a file stays behind.
        Unregister();
        m_bProfileUnregistered = true;
        if (!rCmdInfo.m_bRunEmbedded)
            AfxMessageBox(AFX_IDP_UNREG_DONE);
        return FALSE;

    case CCommandLineInfo::FileNothing:
        // Start-up goes on only with a window to show.
        return m_pMainWnd ? TRUE : FALSE;
    }
    return FALSE;
}

// --- documents --------------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.push_back(pTemplate); }

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* t : m_templates)
        t->CloseAllDocuments(bEndSession);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    if (m_templates.empty() || !lpszFileName)
        return nullptr;
    CDocTemplate* pTemplate = m_templates.front();
    const std::string path = *lpszFileName ? AfxFullPath(lpszFileName) : std::string();

    if (CDocument* open = pTemplate->GetOnlyDocument()) {
        if (!path.empty() && open->GetPathName() == path) {
            // Already the document: shown again, not opened again.
            if (!open->GetViews().empty())
                if (CFrameWnd* frame = open->GetViews().front()->GetParentFrame())
                    frame->SetForegroundWindow();
            return open;
        }
    }
    return pTemplate->OpenDocumentFile(path.c_str());
}

BOOL CWinApp::DoPromptFileName(std::string& fileName, UINT nIDSTitle, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate, std::optional<FileIdentity>* asked)
{
    FileDialogRequest request;
    request.titleId = nIDSTitle;
    request.open = bOpenFileDialog != FALSE;

    // The templates' own file types first (only the given one when saving a
    // document of it), then every file.
    std::vector<CDocTemplate*> templates = m_templates;
    if (pTemplate)
        templates = {pTemplate};
    for (CDocTemplate* t : templates) {
        std::string name;
        std::string extension;
        if (t->GetDocString(name, CDocTemplate::filterName) && !name.empty() &&
            t->GetDocString(extension, CDocTemplate::filterExt) && !extension.empty()) {
            request.filters.push_back({name, "*" + extension});
            if (request.defaultExtension.empty())
                request.defaultExtension = extension.substr(extension.starts_with('.') ? 1 : 0);
        }
    }
    std::string allFiles;
    LoadResourceString(AFX_IDS_ALLFILTER, allFiles);
    request.filters.push_back({allFiles, "*"});

    return PromptForFileName(fileName, request, asked) ? TRUE : FALSE;
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    std::string newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, TRUE, nullptr))
        return;  // cancelled: nothing changes
    OpenDocumentFile(newName.c_str());
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

int CWinApp::TakeShowCommand()
{
    return std::exchange(m_nCmdShow, -1);
}

void CWinApp::MainWindowDestroyed()
{
    m_pMainWnd = nullptr;
    QMetaObject::invokeMethod(qApp, [] { QApplication::quit(); }, Qt::QueuedConnection);
}
