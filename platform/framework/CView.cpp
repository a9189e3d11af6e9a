/*
 * Shows a document in a child window. Creation attaches the view to the document named in the
 * create parameters, painting runs OnPrepareDC and then OnDraw, and commands the view leaves
 * unhandled go on to its document. WM_INITIALUPDATE reaches OnInitialUpdate, whose default passes
 * through OnUpdate to repaint the whole client area.
 */
#include "platform/CView.h"

#include "platform/CCmdUI.h"
#include "platform/CCreateContext.h"
#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/FrameworkIds.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowDCs.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    AFX_MSG_ENTRY(WM_INITIALUPDATE, return self->OnInitialUpdateMessage())
    ON_UPDATE_COMMAND_UI(ID_NEXT_PANE, &CView::OnUpdateNextPaneMenu)
    ON_COMMAND(ID_NEXT_PANE, &CView::OnNextPaneCmd)
    ON_UPDATE_COMMAND_UI(ID_PREV_PANE, &CView::OnUpdateNextPaneMenu)
    ON_COMMAND(ID_PREV_PANE, &CView::OnNextPaneCmd)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (w->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(w);
    return nullptr;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // A class already chosen is kept. The background is a system colour index plus one, the Win32
    // form that tells it from a brush handle.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW + 1);
    // A bordered view gets the sunken client edge instead of a flat border.
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~static_cast<LONG>(WS_BORDER);
    }
    return TRUE;
}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL, CView*, CView*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly);
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The cast is unchecked, so creation parameters must be a CCreateContext or null; without a
    // document the view is still created.
    auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // The frame must let go here, since PostNcDestroy later deletes this view and would leave it a
    // dangling active view.
    if (CFrameWnd* frame = GetParentFrame())
        if (frame->GetActiveView() == this)
            frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMessage()
{
    OnInitialUpdate();
    return 0;
}

void CView::OnUpdateNextPaneMenu(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// Views must therefore be allocated with new; the destructor then leaves the document.
void CView::PostNcDestroy() { delete this; }
