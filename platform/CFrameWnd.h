#pragma once

#include "platform/CWnd.h"

class CDocument;
class CView;
struct CCreateContext;

// A top-level window that holds one view in its client area and routes
// commands: to the active view first, then to itself, then to the application.
class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

    // The least client area the view must keep. A frame without a sizing
    // border keeps the outer size it was created with where its decorations
    // and its menu bar leave the view that much, and grows by just what is
    // missing where they leave less. Nothing by default.
    void SetMinViewSize(CSize size) { m_minViewSize = size; }
    CSize GetMinViewSize() const { return m_minViewSize; }

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    CDocument* GetActiveDocument() const;

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly = false) override;
    // Offers a command from the menu or the keys: the update query first, then
    // the route. Returns whether someone handled it.
    BOOL RouteCommand(UINT nID);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();
    // The active view takes the keyboard focus whenever the frame becomes the
    // active window.
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);

    // Deletes the frame; the main frame's going ends the program.
    void PostNcDestroy() override;

protected:
    // Menu and keys of the frame's resource, set up once its window exists.
    virtual void LoadFrameResources(UINT nIDResource);

private:
    CView* m_pActiveView = nullptr;
    UINT m_nIDResource = 0;
    CCreateContext* m_pCreatingContext = nullptr;
    CSize m_minViewSize{0, 0};

    DECLARE_MESSAGE_MAP()
};
