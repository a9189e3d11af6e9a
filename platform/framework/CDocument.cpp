#include "platform/CDocument.h"

#include <algorithm>
#include <cerrno>

#include "platform/CArchive.h"
#include "platform/CDocTemplate.h"
#include "platform/CFrameWnd.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/framework/DocumentFiles.h"
#include "platform/framework/FileErrors.h"
#include "platform/framework/FilePath.h"
#include "platform/FrameworkIds.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views that outlive their document must not reach back into it.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(const std::string& path, BOOL bAddToMRU)
{
    m_strPathName = AfxFullPath(path);
    SetTitle(AfxTextFromFileName(AfxGetFileTitle(m_strPathName)).c_str());
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName.c_str());
}

void CDocument::AddView(CView* pView)
{
    if (std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
    pView->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string& path)
{
    // The file is checked before anything of the document is touched, so a
    // file that cannot be opened leaves the document as it was. Nothing is
    // read: the document has no content.
    if (const int error = ProbeFileForReading(path); error != 0) {
        ReportFileError(path, error, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    CArchive loadArchive(CArchive::load);
    Serialize(loadArchive);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string& path)
{
    const int error = CreateEmptyFile(path, m_replaceAgreed);
    if (error == EEXIST) {
        // A file with content took the name after the dialog looked: the
        // dialog asks about it as about any file that is there.
        m_nameTakenMeanwhile = true;
        return FALSE;
    }
    return FinishSave(path, error);
}

BOOL CDocument::FinishSave(const std::string& path, int error)
{
    if (error != 0) {
        ReportFileError(path, error, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    CArchive saveArchive(CArchive::store);
    Serialize(saveArchive);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames destroys the views, which leave the document.
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->DestroyWindow();
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    std::string newName = lpszPathName ? lpszPathName : "";
    const bool ask = newName.empty();
    // Proposed: the document's own file, or its title for a new one.
    if (ask)
        newName = m_strPathName.empty() && bReplace ? AfxFileNameFromText(m_strTitle)
                                                    : m_strPathName;
    for (;;) {
        m_replaceAgreed.reset();
        if (ask) {
            CWinApp* app = AfxGetApp();
            // The dialog asks before it takes a name that holds a file.
            if (!app || !app->DoPromptFileName(newName, AFX_IDS_SAVEFILE, FALSE, m_pDocTemplate,
                                               &m_replaceAgreed))
                return FALSE;  // cancelled: nothing changes
        }
        m_nameTakenMeanwhile = false;
        const BOOL saved = OnSaveDocument(newName);
        m_replaceAgreed.reset();
        if (saved)
            break;
        if (!m_nameTakenMeanwhile)
            return FALSE;
        if (!ask) {
            // Nobody was asked about any file there: nothing is replaced.
            ReportFileError(newName, EEXIST, AFX_IDP_FAILED_TO_SAVE_DOC);
            return FALSE;
        }
    }
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // Saving writes a zero-byte file. Rewriting a file that holds something
    // (one opened as the document, say) would destroy it without a word, so
    // such a file, like a missing or read-only one, goes through the save-as
    // dialog, which asks before it replaces anything. The file is judged and
    // rewritten through one descriptor: what was found empty is what is
    // emptied, whatever the name has come to stand for meanwhile.
    if (m_strPathName.empty())
        return DoSave(nullptr);
    const std::string path = m_strPathName;
    int error = 0;
    switch (SaveOverEmptyFile(path, &error)) {
    case SaveTarget::Saved:
    case SaveTarget::Failed:
        break;
    case SaveTarget::Missing:
    case SaveTarget::ReadOnly:
    case SaveTarget::HasContent:
        return DoSave(nullptr);
    }
    if (!FinishSave(path, error))
        return FALSE;
    SetPathName(path);
    return TRUE;
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

void CDocument::OnFileClose() { OnCloseDocument(); }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly);
}
