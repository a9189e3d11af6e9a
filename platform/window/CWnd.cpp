/*
 * Carries a window's life on top of a toolkit widget: creation, showing, geometry, text and
 * destruction. The record exists as long as the object does, while its widget comes with CreateEx
 * and goes with DestroyWindow, so a null widget means "not created". Creation runs from
 * PreCreateWindow through OnCreateWidgets and the geometry to WM_CREATE, whose handler can still
 * refuse. Destruction sends WM_DESTROY first, then takes the children, then the widget, and calls
 * PostNcDestroy last.
 */
#include "platform/CWnd.h"

#include <QPixmapCache>
#include <QRegion>

#include "platform/text/ShiftJis.h"
#include "platform/window/WindowAccessible.h"
#include "platform/window/WindowRecord.h"

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// A child's position is given in its parent's client coordinates, which start
// inside the parent's border and below its menu bar.
QPoint ParentClientOrigin(CWnd* parent)
{
    // With a client area starting at (2, 20) in the parent's widget, a child placed at (5, 5)
    // lands at (7, 25) there. A parent without a record adds no offset.
    WindowRecord* record = WindowRecord::Of(parent);
    return record ? record->ClientRectInWidget().topLeft() : QPoint();
}

}  // namespace

CWnd::CWnd() : m_record(std::make_unique<WindowRecord>(this)) {}

CWnd::~CWnd()
{
    // No WM_DESTROY is sent here: the derived part of the object is already gone, so virtual calls
    // would reach CWnd's own handlers instead of the derived class's.
    if (WindowWidget* widget = m_record->Widget()) {
        m_record->StopTimers();
        widget->Detach();
        delete widget;
    }
}

bool CWnd::IsCreated() const { return m_record->Widget() != nullptr; }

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
    // With top at -2147483648 and bottom at 0, the unsigned difference is 2147483648, which as an
    // int is -2147483648 again.
    cs.cy = static_cast<int>(static_cast<unsigned>(rect.bottom) - static_cast<unsigned>(rect.top));
    cs.hwndParent = pParentWnd;
    cs.hMenu = nID;
    cs.lpCreateParams = lpParam;
    // PreCreateWindow may change cs, so the code below reads cs and no longer the arguments. A
    // refusal here leaves the record untouched.
    if (!PreCreateWindow(cs))
        return FALSE;

    WindowRecord& w = *m_record;
    // For a window that is not a child, hMenu is not a child id, so the record gets 0.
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
        // A corner of exactly (0, 0) counts as no wish for a place; (0, 50) is still passed on.
        if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT && (cs.x != 0 || cs.y != 0))
            widget->move(cs.x, cs.y);
    } else {
        widget->setGeometry(QRect(ParentClientOrigin(cs.hwndParent) + QPoint(cs.x, cs.y),
                                      QSize(std::max(0, cs.cx), std::max(0, cs.cy))));
    }
    w.Surface().SyncSize();

    // After a refusal nothing may touch the object again, because DestroyWindow ends in
    // PostNcDestroy, which may delete it.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The WM_CREATE handler can destroy the window without returning -1, so the widget is looked
    // up afresh instead of using the pointer from above.
    if (IsCreated() && (cs.style & WS_VISIBLE))
        w.Widget()->show();
    return IsCreated() ? TRUE : FALSE;
}

void CWnd::OnCreateWidgets(const CREATESTRUCT& cs)
{
    QWidget* parent = nullptr;
    // A window without WS_CHILD gets no parent widget even if a parent was given, and so becomes a
    // window of its own.
    if (cs.hwndParent && (cs.style & WS_CHILD))
        if (WindowRecord* p = WindowRecord::Of(cs.hwndParent))
            parent = p->Widget();
    m_record->SetWidget(new WindowWidget(m_record.get(), parent));
}

BOOL CWnd::DestroyWindow()
{
    WindowRecord& w = *m_record;
    // The flag stops a WM_DESTROY handler that calls DestroyWindow again from starting a second
    // round.
    if (!w.Widget() || w.Destroying())
        return FALSE;
    w.SetDestroying(true);
    // Sent while the widget and the children still exist, so the handler can still read from them.
    SendMessage(WM_DESTROY);

    // Children go with their parent.
    const QList<WindowWidget*> children = ChildWindows(w.Widget(), Qt::FindDirectChildrenOnly);
    // Direct children are enough, since each one's own DestroyWindow takes the next level down.
    for (WindowWidget* child : children)
        if (child->Record())
            child->Owner()->DestroyWindow();

    // Stopped after WM_DESTROY, so that a timer started by its handler ends too.
    w.StopTimers();
    WindowWidget* widget = w.Widget();
    widget->Detach();
    widget->hide();
    // The widget may be in the middle of handling one of its own events.
    widget->deleteLater();
    // The record lets go at once, though the widget lives until the event loop deletes it. From
    // here IsCreated is false, and with the flag cleared the object can be created again.
    w.SetWidget(nullptr);
    w.SetDestroying(false);

    PostNcDestroy();  // may delete this
    return TRUE;
}

void CWnd::PostNcDestroy() {}

// --- state and geometry -----------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* widget = m_record->Widget();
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
        // showNormal would also undo a maximised state, so it is kept for windows that are
        // minimised.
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
    return m_record->Widget() && m_record->Widget()->isVisible() ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const
{
    return m_record->Widget() && m_record->Widget()->isMinimized() ? TRUE : FALSE;
}

void CWnd::GetClientRect(RECT* lpRect) const
{
    // The result starts at (0, 0) whatever the border or menu bar; without a widget it is {0, 0,
    // 0, 0}.
    const QRect r = m_record->Widget() ? m_record->ClientRectInWidget() : QRect();
    *lpRect = RECT{0, 0, r.width(), r.height()};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    QWidget* widget = m_record->Widget();
    if (!widget)
        return;
    // A top-level window takes the new size only; x and y are ignored, since its place belongs to
    // the window system.
    if (widget->isWindow())
        widget->resize(nWidth, nHeight);
    else
        widget->setGeometry(QRect(ParentClientOrigin(m_record->Parent()) + QPoint(x, y),
                                  QSize(nWidth, nHeight)));
    m_record->Surface().SyncSize();
    if (bRepaint)
        Invalidate(TRUE);
}

DWORD CWnd::GetStyle() const { return m_record->Style(); }
DWORD CWnd::GetExStyle() const { return m_record->ExStyle(); }

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    const DWORD before = m_record->ExStyle();
    // Bits are removed before others are added, so a bit named in both ends up set: 0x300 without
    // 0x100 and with 0x500 gives 0x700.
    const DWORD after = (before & ~dwRemove) | dwAdd;
    m_record->SetExStyle(after);
    if (before != after && m_record->Widget()) {
        m_record->Surface().SyncSize();
        m_record->Widget()->update();
    }
    return before != after ? TRUE : FALSE;
}

CWnd* CWnd::GetParent() const { return m_record->Parent(); }

CWnd* CWnd::GetDescendantWindow(UINT nID) const
{
    if (!m_record->Widget())
        return nullptr;
    // If an id occurs twice, the first match in the order of ChildWindows wins.
    for (WindowWidget* child : ChildWindows(m_record->Widget()))
        if (child->Record() && child->Record()->Id() == nID)
            return child->Owner();
    return nullptr;
}

void CWnd::SetWindowText(LPCSTR lpszString)
{
    WindowWidget* widget = m_record->Widget();
    if (!widget)
        return;
    const QString text = DecodeShiftJis(lpszString ? lpszString : "");
    // Setting the same text again stops here, so a screen reader is not told of a change that did
    // not happen.
    if (widget->windowTitle() == text)
        return;
    widget->setWindowTitle(text);
    NotifyAccessibleNameChanged(widget);
}

void CWnd::SetAccessibleDescription(LPCSTR lpszDescription)
{
    WindowWidget* widget = m_record->Widget();
    if (!widget)
        return;
    widget->SetAccessibleDescription(DecodeShiftJis(lpszDescription ? lpszDescription : ""));
}

void CWnd::SetAccessibleBusy(BOOL bBusy)
{
    if (WindowWidget* widget = m_record->Widget())
        widget->SetAccessibleBusy(bBusy != FALSE);
}

std::string CWnd::GetWindowText() const
{
    return m_record->Widget() ? EncodeShiftJis(m_record->Widget()->windowTitle()) : std::string();
}

CWnd* CWnd::SetFocus()
{
    if (WindowWidget* widget = m_record->Widget())
        widget->setFocus(Qt::OtherFocusReason);
    return nullptr;
}

void CWnd::SetForegroundWindow()
{
    // raise alters the stacking and activateWindow asks for the keyboard focus, which the window
    // system may decline.
    if (WindowWidget* widget = m_record->Widget()) {
        widget->raise();
        widget->activateWindow();
    }
}
