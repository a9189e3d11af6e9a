#include "platform/CWnd.h"

#include <QPixmapCache>
#include <QRegion>

#include "platform/CDC.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/WindowAccessible.h"
#include "platform/window/WindowDCs.h"
#include "platform/window/WindowImpl.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// A child's position is given in its parent's client coordinates, which start
// inside the parent's border and below its menu bar.
QPoint ParentClientOrigin(CWnd* parent)
{
    WindowImpl* impl = WindowImpl::Of(parent);
    return impl ? impl->ClientRectInWidget().topLeft() : QPoint();
}

}  // namespace

CWnd::CWnd() : m_impl(std::make_unique<WindowImpl>(this)) {}

CWnd::~CWnd()
{
    if (WindowWidget* widget = m_impl->Widget()) {
        m_impl->StopTimers();
        widget->Detach();
        delete widget;
    }
}

bool CWnd::IsCreated() const { return m_impl->Widget() != nullptr; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void* lpParam)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, void* lpParam)
{
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = rect.left;
    cs.y = rect.top;
    // The frame's default rectangle has CW_USEDEFAULT (the lowest int) as its
    // corner: its size must come out as CW_USEDEFAULT too, by wrap-around, which
    // int subtraction does not promise.
    cs.cx = static_cast<int>(static_cast<unsigned>(rect.right) - static_cast<unsigned>(rect.left));
    cs.cy = static_cast<int>(static_cast<unsigned>(rect.bottom) - static_cast<unsigned>(rect.top));
    cs.hwndParent = pParentWnd;
    cs.hMenu = nID;
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
        return FALSE;

    WindowImpl& w = *m_impl;
    w.SetCreation(static_cast<DWORD>(cs.style), cs.dwExStyle, cs.hwndParent,
                  (cs.style & WS_CHILD) ? cs.hMenu : 0, FindWindowClass(cs.lpszClass));

    OnCreateWidgets(cs);
    WindowWidget* const widget = w.Widget();
    if (!widget)
        return FALSE;
    if (cs.lpszName)
        widget->setWindowTitle(DecodeShiftJis(cs.lpszName));
    if (!(cs.style & WS_CHILD)) {
        // A top-level window without a size of its own gets the window
        // system's default; the position is always the window system's.
        const int cx = cs.cx > 0 && cs.cx != CW_USEDEFAULT ? cs.cx : 640;
        const int cy = cs.cy > 0 && cs.cy != CW_USEDEFAULT ? cs.cy : 480;
        widget->resize(cx, cy);
        if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT && (cs.x != 0 || cs.y != 0))
            widget->move(cs.x, cs.y);
    } else {
        widget->setGeometry(QRect(ParentClientOrigin(cs.hwndParent) + QPoint(cs.x, cs.y),
                                      QSize(std::max(0, cs.cx), std::max(0, cs.cy))));
    }
    w.SyncSurfaceSize();

    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (IsCreated() && (cs.style & WS_VISIBLE))
        w.Widget()->show();
    return IsCreated() ? TRUE : FALSE;
}

void CWnd::OnCreateWidgets(const CREATESTRUCT& cs)
{
    QWidget* parent = nullptr;
    if (cs.hwndParent && (cs.style & WS_CHILD))
        if (WindowImpl* p = WindowImpl::Of(cs.hwndParent))
            parent = p->Widget();
    m_impl->SetWidget(new WindowWidget(m_impl.get(), parent));
}

BOOL CWnd::DestroyWindow()
{
    WindowImpl& w = *m_impl;
    if (!w.Widget() || w.Destroying())
        return FALSE;
    w.SetDestroying(true);
    SendMessage(WM_DESTROY);

    // Children go with their parent.
    const QList<WindowWidget*> children = ChildWindows(w.Widget(), Qt::FindDirectChildrenOnly);
    for (WindowWidget* child : children)
        if (child->Impl())
            child->Owner()->DestroyWindow();

    w.StopTimers();
    WindowWidget* widget = w.Widget();
    widget->Detach();
    widget->hide();
    // The widget may be in the middle of handling one of its own events.
    widget->deleteLater();
    w.SetWidget(nullptr);
    w.SetDestroying(false);

    PostNcDestroy();  // may delete this
    return TRUE;
}

void CWnd::PostNcDestroy() {}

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
    const std::shared_ptr<std::vector<MessageArgs>> stack = m_impl->MessageStack();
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
    const std::shared_ptr<std::vector<MessageArgs>> stack = m_impl->MessageStack();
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
        if (!pDC || m_impl->Class().background == 0)
            return 0;
        CRect rc;
        GetClientRect(&rc);
        const QColor c = m_impl->BackgroundColor();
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

// --- state and geometry -----------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* widget = m_impl->Widget();
    if (!widget)
        return FALSE;
    const BOOL wasVisible = widget->isVisible() ? TRUE : FALSE;
    switch (nCmdShow) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        widget->showMinimized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (widget->isMinimized())
            widget->showNormal();
        else
            widget->show();
        break;
    default:
        widget->show();
        break;
    }
    // Handing a new window's icon to the window system leaves the icon's
    // pixmaps in the toolkit's shared cache, whose clean-up timer would wake
    // the idle program once, half a minute later. Nothing draws them again.
    if (!wasVisible && widget->isWindow() && widget->isVisible())
        QPixmapCache::clear();
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return m_impl->Widget() && m_impl->Widget()->isVisible() ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const
{
    return m_impl->Widget() && m_impl->Widget()->isMinimized() ? TRUE : FALSE;
}

void CWnd::GetClientRect(RECT* lpRect) const
{
    const QRect r = m_impl->Widget() ? m_impl->ClientRectInWidget() : QRect();
    *lpRect = RECT{0, 0, r.width(), r.height()};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    QWidget* widget = m_impl->Widget();
    if (!widget)
        return;
    if (widget->isWindow())
        widget->resize(nWidth, nHeight);
    else
        widget->setGeometry(QRect(ParentClientOrigin(m_impl->Parent()) + QPoint(x, y),
                                  QSize(nWidth, nHeight)));
    m_impl->SyncSurfaceSize();
    if (bRepaint)
        Invalidate(TRUE);
}

DWORD CWnd::GetStyle() const { return m_impl->Style(); }
DWORD CWnd::GetExStyle() const { return m_impl->ExStyle(); }

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    const DWORD before = m_impl->ExStyle();
    const DWORD after = (before & ~dwRemove) | dwAdd;
    m_impl->SetExStyle(after);
    if (before != after && m_impl->Widget()) {
        m_impl->SyncSurfaceSize();
        m_impl->Widget()->update();
    }
    return before != after ? TRUE : FALSE;
}

CWnd* CWnd::GetParent() const { return m_impl->Parent(); }

CWnd* CWnd::GetDescendantWindow(UINT nID) const
{
    if (!m_impl->Widget())
        return nullptr;
    for (WindowWidget* child : ChildWindows(m_impl->Widget()))
        if (child->Impl() && child->Impl()->Id() == nID)
            return child->Owner();
    return nullptr;
}

void CWnd::SetWindowText(LPCSTR lpszString)
{
    WindowWidget* widget = m_impl->Widget();
    if (!widget)
        return;
    const QString text = DecodeShiftJis(lpszString ? lpszString : "");
    if (widget->windowTitle() == text)
        return;
    widget->setWindowTitle(text);
    NotifyAccessibleNameChanged(widget);
}

void CWnd::SetAccessibleDescription(LPCSTR lpszDescription)
{
    WindowWidget* widget = m_impl->Widget();
    if (!widget)
        return;
    // The toolkit tells assistive technology of the change.
    const QString text = DecodeShiftJis(lpszDescription ? lpszDescription : "");
    if (widget->accessibleDescription() != text)
        widget->setAccessibleDescription(text);
}

void CWnd::SetAccessibleBusy(BOOL bBusy)
{
    if (WindowWidget* widget = m_impl->Widget())
        widget->SetAccessibleBusy(bBusy != FALSE);
}

std::string CWnd::GetWindowText() const
{
    return m_impl->Widget() ? EncodeShiftJis(m_impl->Widget()->windowTitle()) : std::string();
}

CWnd* CWnd::SetFocus()
{
    if (WindowWidget* widget = m_impl->Widget())
        widget->setFocus(Qt::OtherFocusReason);
    return nullptr;
}

void CWnd::SetForegroundWindow()
{
    if (WindowWidget* widget = m_impl->Widget()) {
        widget->raise();
        widget->activateWindow();
    }
}

// --- painting ---------------------------------------------------------------

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

void CWnd::InvalidateRect(const RECT* lpRect, BOOL bErase)
{
    if (!m_impl->Widget())
        return;
    CRect client;
    GetClientRect(&client);
    const QRect r = lpRect ? ToQRect(*lpRect) : ToQRect(client);
    m_impl->AddUpdate(QRegion(r), bErase != FALSE);
}

void CWnd::ValidateRect(const RECT* lpRect)
{
    if (lpRect)
        m_impl->Regions().Validate(ToQRect(*lpRect));
    else
        m_impl->Regions().Validate();
}

void CWnd::UpdateWindow() { m_impl->PaintPending(); }

BOOL CWnd::GetUpdateRect(RECT* lpRect, BOOL) const
{
    const QRegion& pending = m_impl->Regions().Pending();
    const QRect r = pending.boundingRect();
    if (lpRect)
        *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return pending.isEmpty() ? FALSE : TRUE;
}

CDC* CWnd::GetDC()
{
    if (!m_impl->Widget())
        return nullptr;
    return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (!pDC)
        return 0;
    delete pDC;
    return 1;
}

// --- timers -----------------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    return m_impl->StartTimer(nIDEvent, nElapse) ? nIDEvent : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_impl->StopTimer(nIDEvent) ? TRUE : FALSE; }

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
