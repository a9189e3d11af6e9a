/*
 * Ties a window object to its widget: keeps what the window was created with, works out its client
 * area and passes paint, erase and timer messages to the owner. Of gives a record out only while
 * SetWidget has set a widget. StartTimer enters the toolkit's timer id under the program's, and
 * DeliverTick searches that map the other way to turn a toolkit tick into WM_TIMER.
 */
#include "platform/window/WindowRecord.h"

#include "platform/CWnd.h"

WindowRecord::WindowRecord(CWnd* owner) : m_owner(owner) {}

WindowRecord::~WindowRecord() = default;

void WindowRecord::SetWidget(WindowWidget* widget)
{
    m_widget = widget;
    m_surface.SetWidget(widget);
}

WindowRecord* WindowRecord::Of(const CWnd* wnd)
{
    WindowRecord* record = wnd ? wnd->Record() : nullptr;
    return record && record->m_widget ? record : nullptr;
}

void WindowRecord::SetCreation(DWORD style, DWORD exStyle, CWnd* parent, UINT id,
                             const WindowClassInfo* info)
{
    m_style = style;
    m_exStyle = exStyle;
    m_parent = parent;
    m_id = id;
    if (info)
        m_class = *info;
}

WindowWidget* WidgetOf(const CWnd* wnd)
{
    const WindowRecord* record = WindowRecord::Of(wnd);
    return record ? record->Widget() : nullptr;
}

QRect WindowRecord::ClientRectInWidget() const
{
    if (!m_widget)
        return QRect();
    const int border = BorderWidth();
    const int top = m_widget->BarsHeight();
    // With a border of 2 and bars of 20, a widget of 100 by 80 has its client area at (2, 22), 96
    // by 56. A widget too small for them gets a size of 0, not a negative one.
    QRect r = m_widget->rect().adjusted(border, border + top, -border, -border);
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

QRegion WindowRecord::CoveredByChildren() const
{
    QRegion covered;
    if (!m_widget)
        return covered;
    // A child's geometry counts from the widget's corner, the result from the client area's.
    const QPoint client = ClientRectInWidget().topLeft();
    // A window's widget paints every pixel it covers (it is opaque).
    for (const WindowWidget* child : ChildWindows(m_widget, Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            covered += child->geometry().translated(-client);
    }
    return covered;
}

void WindowRecord::RunPaintRoutine()
{
    m_owner->SendMessage(WM_PAINT);
}

bool WindowRecord::EraseBackground(CDC* dc)
{
    return m_owner->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)) != 0;
}

bool WindowRecord::StartTimer(UINT_PTR programId, UINT elapse)
{
    if (!m_widget)
        return false;
    // Starting an id again replaces its timer; otherwise the old one would run on with no entry to
    // stop it by.
    StopTimer(programId);
    const int qtId = m_widget->startTimer(static_cast<int>(elapse), Qt::PreciseTimer);
    if (qtId == 0)
        return false;
    m_timers[programId] = qtId;
    return true;
}

bool WindowRecord::StopTimer(UINT_PTR programId)
{
    auto it = m_timers.find(programId);
    if (it == m_timers.end() || !m_widget)
        return false;
    m_widget->killTimer(it->second);
    m_timers.erase(it);
    return true;
}

void WindowRecord::StopTimers()
{
    if (m_widget)
        for (auto& [id, qtId] : m_timers)
            m_widget->killTimer(qtId);
    m_timers.clear();
}

void WindowRecord::DeliverTick(int toolkitId)
{
    // A tick whose timer has no entry any more is dropped.
    const std::optional<UINT_PTR> programId = ProgramTimer(toolkitId);
    if (!programId)
        return;
    // The message map is searched at the first tick only; a result of nullptr is kept too.
    if (!m_timerEntryKnown) {
        m_timerEntry = m_owner->FindMessageEntry(WM_TIMER);
        m_timerEntryKnown = true;
    }
    // The handler may destroy the window and this record with it: after it
    // only what is held here is touched.
    CWnd* const owner = m_owner;
    const AFX_MSGMAP_ENTRY* const entry = m_timerEntry;
    // Sharing ownership keeps the vector alive for the pop_back below, even if the record is gone
    // by then.
    const std::shared_ptr<std::vector<MessageArgs>> stack = m_messageStack;
    const MessageArgs tick{WM_TIMER, *programId, 0, nullptr};
    stack->push_back(tick);
    if (entry)
        entry->pfn(owner, tick);
    else
        owner->DefWindowProc(WM_TIMER, *programId, 0);
    stack->pop_back();
}

std::optional<int> WindowRecord::ToolkitTimer(UINT_PTR programId) const
{
    const auto it = m_timers.find(programId);
    return it == m_timers.end() ? std::nullopt : std::optional<int>(it->second);
}

std::optional<UINT_PTR> WindowRecord::ProgramTimer(int toolkitId) const
{
    for (const auto& [id, qtId] : m_timers)
        if (qtId == toolkitId)
            return id;
    return std::nullopt;
}
