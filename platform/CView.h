#pragma once

#include "platform/CWnd.h"

class CDC;
class CDocument;
class CFrameWnd;
struct CPrintInfo;

// A window that shows a document and paints through OnDraw.
class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Commands go to the view's own map, then to its document.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly = false) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    LRESULT OnInitialUpdateMessage();

    // Next and previous pane exist only inside a splitter, which a plain view
    // never is: the commands are disabled and do nothing.
    void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);
    void OnNextPaneCmd() {}

    void PostNcDestroy() override;

protected:
    CView();

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()
};
