/*
 * Keeps a document's title, path, modified flag and views, and passes changes on to the views and
 * their frames. AddView and RemoveView change the list and the view's back pointer together. New,
 * open and save only reset state and report success, without touching a file. Closing destroys the
 * frames first, then empties the document and may delete it.
 */
#include "platform/CDocument.h"

#include <algorithm>

#include "platform/CArchive.h"
#include "platform/CDocTemplate.h"
#include "platform/CFrameWnd.h"
#include "platform/CView.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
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

void CDocument::SetPathName(const std::string& path, BOOL)
{
    m_strPathName = path;
}

void CDocument::AddView(CView* pView)
{
    // A view added twice keeps one entry, so UpdateAllViews calls it once.
    if (std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
    pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A null pSender matches no view, so all of them are updated.
    for (CView* view : m_views)
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string&)
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string&)
{
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames destroys the views, which leave the document.
    const std::vector<CView*> views = m_views;
    // Walks the copy because RemoveView erases from m_views, which would invalidate a loop over
    // it.
    for (CView* view : views)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->DestroyWindow();
    DeleteContents();
    // Must stay last: no member may be used after this.
    if (m_bAutoDelete)
        delete this;
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly);
}
