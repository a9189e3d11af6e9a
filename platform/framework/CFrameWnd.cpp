#include "platform/CFrameWnd.h"

#include "platform/CCmdUI.h"
#include "platform/CCreateContext.h"
#include "platform/CDocTemplate.h"
#include "platform/CDocument.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/framework/FrameResources.h"
#include "platform/window/WindowClass.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    // The caption is the first field of the frame's template string.
    const std::string title = FrameTitleFromResource(nIDResource);
    m_pCreatingContext = pContext;
    const BOOL created = CreateEx(0, nullptr, title.c_str(), dwDefaultStyle, rectDefault,
                                  pParentWnd, nIDResource, pContext);
    m_pCreatingContext = nullptr;
    if (!created)
        return FALSE;
    LoadFrameResources(nIDResource);
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, COLOR_WINDOW + 1, m_nIDResource);
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= static_cast<LONG>(FWS_PREFIXTITLE);
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

void CFrameWnd::LoadFrameResources(UINT nIDResource) { AttachFrameMenuAndKeys(*this, nIDResource); }

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    ApplyFrameStyle(*this, GetStyle());
    auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (!OnCreateClient(lpcs, context))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext) ? TRUE : FALSE;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0),
                      this, nID, pContext))
        return nullptr;  // the view deleted itself when its window went
    // The view's sunken edge replaces the frame's own.
    if (view->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
    return view;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // No bars: the view takes the whole client area.
    CRect client;
    GetClientRect(&client);
    if (CWnd* view = GetDescendantWindow(AFX_IDW_PANE_FIRST))
        view->MoveWindow(client.left, client.top, client.Width(), client.Height(), FALSE);
}

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* view = m_pActiveView;
    if (!view)
        if (auto* pane = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST)))
            view = pane;
    if (view)
        SetActiveView(view, FALSE);
    if (view)
        view->SendMessage(WM_INITIALUPDATE);
    OnUpdateFrameTitle(TRUE);
    static_cast<void>(pDoc);
    if (bMakeVisible) {
        CWinApp* app = AfxGetApp();
        const bool isMain = app && app->m_pMainWnd == this;
        // The process's show command applies to the main window's first
        // showing only; a later New or Open leaves it as the user has it.
        int nCmdShow = isMain ? app->TakeShowCommand() : -1;
        if (nCmdShow == -1)
            nCmdShow = SW_SHOW;
        if (nCmdShow != SW_SHOW || !IsWindowVisible())
            ShowWindow(nCmdShow);
        // A frame that is shown becomes the active window, so that its keys
        // work at once; without a window manager nothing else activates it.
        if (isMain && !IsIconic())
            SetForegroundWindow();
        if (view)
            view->SetFocus();
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Without FWS_ADDTOTITLE the caption keeps the text it was created with.
    if (!bAddToTitle || !(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    const std::string base = FrameTitleFromResource(m_nIDResource);
    if (doc)
        SetWindowText((doc->GetTitle() + " - " + base).c_str());
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL)
{
    CView* old = m_pActiveView;
    m_pActiveView = pViewNew;
    if (old && old != pViewNew)
        old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew && old != pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    // The active view (and through it its document and template), then the
    // frame itself, then the application.
    if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pCmdUI, bQueryOnly);
}

BOOL CFrameWnd::RouteCommand(UINT nID)
{
    if (!QueryCommandEnabled(*this, nID))
        return FALSE;
    return OnCmdMsg(nID, CN_COMMAND, nullptr);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE && !bMinimized && m_pActiveView)
        m_pActiveView->SetFocus();
}

void CFrameWnd::OnClose()
{
    // The document is never modified, so closing asks nothing: the window is
    // hidden, the documents closed, and the frame destroyed with its view.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        ShowWindow(SW_HIDE);
        app->CloseAllDocuments(FALSE);
        // Closing the documents may already have destroyed (and deleted) this frame.
        if (app->m_pMainWnd == this)
            DestroyWindow();
        return;
    }
    if (CDocument* doc = GetActiveDocument())
        doc->OnCloseDocument();
    else
        DestroyWindow();
}

void CFrameWnd::PostNcDestroy()
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->MainWindowDestroyed();
    delete this;
}
