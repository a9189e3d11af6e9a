// A window's messages: dispatch through the message map, the default
// processing, the timers that send them and the handlers every window has.

#include "platform/CWnd.h"

#include <QColor>

#include "platform/CDC.h"
#include "platform/window/WindowDCs.h"
#include "platform/window/WindowRecord.h"

// --- messages ---------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers may pump messages (modal loops), so the message being handled
    // is kept as a stack for Default(). A handler may also destroy the window
    // and delete this object with it; after the handler only the stack is
    // touched, and the stack outlives the object.
    const std::shared_ptr<std::vector<MessageArgs>> stack = m_record->MessageStack();
    stack->push_back(MessageArgs{message, wParam, lParam, nullptr});
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    stack->pop_back();
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message)) {
        *pResult = entry->pfn(this, MessageArgs{message, wParam, lParam, nullptr});
        return TRUE;
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT nID = static_cast<UINT>(wParam & 0xFFFF);
    return OnCmdMsg(nID, CN_COMMAND, nullptr);
}

LRESULT CWnd::Default()
{
    const std::shared_ptr<std::vector<MessageArgs>> stack = m_record->MessageStack();
    if (stack->empty())
        return 0;
    const MessageArgs m = stack->back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(this);  // validates
        return 0;
    }
    case WM_ERASEBKGND: {
        CDC* pDC = reinterpret_cast<CDC*>(wParam);
        if (!pDC || m_record->Class().background == 0)
            return 0;
        CRect rc;
        GetClientRect(&rc);
        const QColor c = m_record->BackgroundColor();
        pDC->FillSolidRect(rc, RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()),
                                   static_cast<BYTE>(c.blue())));
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    default:
        return 0;
    }
}

// --- timers -----------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    return m_record->StartTimer(nIDEvent, nElapse) ? nIDEvent : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_record->StopTimer(nIDEvent) ? TRUE : FALSE; }

// --- default handlers -------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
