#pragma once

#include <memory>
#include <string>

#include "platform/CCmdTarget.h"
#include "platform/CreateStruct.h"
#include "platform/WinTypes.h"

class CDC;
class CMenu;
class WindowRecord;

// A window: creation from a CREATESTRUCT, messages dispatched through the
// message map, an off-screen surface that is what the screen shows, repaint
// requests, timers and device contexts.
class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creation and destruction.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, void* lpParam = nullptr);
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, void* lpParam = nullptr);
    virtual BOOL DestroyWindow();
    bool IsCreated() const;

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The default processing of the message being handled.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // State and geometry. Client coordinates have their origin at the top-left
    // corner of the client area, inside any border.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    void GetClientRect(RECT* lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    CWnd* GetParent() const;
    CWnd* GetDescendantWindow(UINT nID) const;
    void SetWindowText(LPCSTR lpszString);
    std::string GetWindowText() const;  // CP932 bytes
    // What assistive technology reads of the window: its text is its name;
    // it may add a description (CP932 bytes) and say that it is busy.
    void SetAccessibleDescription(LPCSTR lpszDescription);
    void SetAccessibleBusy(BOOL bBusy);
    CWnd* SetFocus();
    void SetForegroundWindow();

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const RECT* lpRect, BOOL bErase = TRUE);
    void ValidateRect(const RECT* lpRect);
    void UpdateWindow();
    BOOL GetUpdateRect(RECT* lpRect, BOOL bErase = FALSE) const;
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    // Timers: a repeating timer per id; setting a running id replaces it.
    // Each tick runs the window's WM_TIMER handler with its id as WindowProc
    // would dispatch the message, but straight from the timer: an override
    // of WindowProc or OnWndMsg does not see ticks (none of the program's
    // windows has one), and a race's 10 ms pays no lookup.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // The message handlers every window has; each passes its message on to the
    // default processing.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnClose();
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);

    // Called after the window is gone; frames and views delete themselves here.
    virtual void PostNcDestroy();

    // The layer's record of this window, which this object owns; its type is
    // the window code's own, so the program can do nothing with it.
    WindowRecord* Record() const { return m_record.get(); }

protected:
    // Lets a class supply its own kind of top-level window (frames, dialogs).
    virtual void OnCreateWidgets(const CREATESTRUCT& cs);

private:
    std::unique_ptr<WindowRecord> m_record;

    DECLARE_MESSAGE_MAP()
};
