/*
 * Ties a document class, a frame class and a view class to one resource and creates their objects
 * at run time. In the single-document template, OpenDocumentFile drives the work: it reuses the
 * document it holds or creates one, finds or makes a frame, has the document start empty or open a
 * file, then updates and shows the frame. Template and document point at each other: AddDocument
 * sets both links, and the document's destructor calls RemoveDocument to undo them.
 */
#include "platform/CDocTemplate.h"

#include "platform/CCreateContext.h"
#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/CView.h"
#include "platform/FrameworkIds.h"
#include "platform/MessageBox.h"
#include "platform/CWinApp.h"
#include "platform/Resources.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass)
{
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() { LoadResourceString(m_nIDResource, m_strDocStrings); }

BOOL CDocTemplate::GetDocString(std::string& rString, DocStringIndex index) const
{
    // Fields are separated by line feeds; a missing field is empty.
    std::size_t start = 0;
    // Skips as many line feeds as index says: for "A\nB\nC" and index 1, start moves to 2 and the
    // field is B. Text with too few line feeds has no such field.
    for (int i = 0; i < index; ++i) {
        const std::size_t next = m_strDocStrings.find('\n', start);
        if (next == std::string::npos) {
            rString.clear();
            return FALSE;
        }
        start = next + 1;
    }
    const std::size_t end = m_strDocStrings.find('\n', start);
    rString = m_strDocStrings.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    // The cast gives null for a missing object as well as for one of another class, and deleting
    // null does nothing, so one branch covers both.
    auto* doc = dynamic_cast<CDocument*>(object);
    if (!doc) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // Lives only for this call; LoadFrame hands it to the frame's creation, where the view class
    // in it is used to make the view.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame whose window came and went has deleted itself already.
        if (!frame->IsCreated())
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

void CDocTemplate::CloseAllDocuments(BOOL)
{
    if (CDocument* doc = GetOnlyDocument())
        doc->OnCloseDocument();
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // A document nobody closed (start-up ended before the loop, say) goes
    // with its template; it leaves the template as it is deleted.
    delete m_pOnlyDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // Removing some other document must not drop the link to the one held here.
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    std::string title;
    if (!GetDocString(title, docName) || title.empty())
        LoadResourceString(AFX_IDS_UNTITLED, title);
    pDocument->SetTitle(title.c_str());
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc) {
        // One document at a time: it is re-initialised in its own frame.
        if (!doc->GetViews().empty())
            frame = doc->GetViews().front()->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (!doc) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            return nullptr;
        }
        created = true;
    }
    // Also true for an existing document without a view, which then gets a new frame.
    if (!frame) {
        frame = CreateNewFrame(doc, nullptr);
        if (!frame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            if (created)
                delete doc;
            return nullptr;
        }
    }

    // A document that was just made goes with its frame when it fails; one
    // that was already there stays as it was, in its frame.
    const auto abandon = [&] {
        // Destroying the window also deletes the frame, by way of its PostNcDestroy, so only the
        // document is left to delete.
        if (created) {
            frame->DestroyWindow();
            delete doc;
        }
        return nullptr;
    };
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument())
            return abandon();
    } else {
        const BOOL wasModified = doc->IsModified();
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(lpszPathName)) {
            // An existing document stays in use after a failed open, so it gets its modified flag
            // back.
            doc->SetModifiedFlag(wasModified);
            return abandon();
        }
        // Comes after the open has worked, so that a failed one does not change the path and title
        // here.
        doc->SetPathName(lpszPathName);
    }

    CWinApp* app = AfxGetApp();
    // Must come before InitialUpdateFrame, which applies the process's show command and brings the
    // frame to the foreground only when it is the main window.
    if (created && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
