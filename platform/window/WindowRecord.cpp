#include "platform/window/WindowRecord.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QWindow>
#include <QPalette>

#include <cstring>
#include <utility>

#include "platform/CWnd.h"
#include "platform/window/WindowDCs.h"
#include "platform/window/X11DirectPresent.h"

WindowRecord::WindowRecord(CWnd* owner) : m_owner(owner) {}

WindowRecord::~WindowRecord()
{
    // The kept context must not reach for this record while it goes.
    if (m_keptDC)
        m_keptDC->Abandon();
}

CDC* WindowRecord::LendDC()
{
    if (m_keptDCLent)
        return nullptr;
    if (m_keptDC)
        m_keptDC->Begin();
    else
        m_keptDC = std::make_unique<CClientDC>(m_owner);
    m_keptDCLent = true;
    return m_keptDC.get();
}

bool WindowRecord::TakeBackDC(CDC* dc)
{
    if (!m_keptDCLent || dc != m_keptDC.get())
        return false;
    m_keptDCLent = false;
    m_keptDC->End();
    return true;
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
    const WindowRecord* impl = WindowRecord::Of(wnd);
    return impl ? impl->Widget() : nullptr;
}

QRect WindowRecord::ClientRectInWidget() const
{
    if (!m_widget)
        return QRect();
    const int border = BorderWidth();
    const int top = m_widget->BarsHeight();
    QRect r = m_widget->rect().adjusted(border, border + top, -border, -border);
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

QColor WindowRecord::BackgroundColor() const
{
    // The system window colour: the colour of a text field's background.
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

void WindowRecord::SyncSurfaceSize()
{
    // A surface nothing has drawn on yet is made when a device context or the
    // screen first needs it: while a window is being built its size changes
    // several times (the view is laid out, the frame loses its edge, the menu
    // bar takes its height), and each made surface would be filled in vain.
    if (!m_surface.isNull())
        EnsureSurface();
}

void WindowRecord::EnsureSurface()
{
    const QSize size = ClientRectInWidget().size();
    if (m_surface.size() == size && !m_surface.isNull())
        return;
    m_pictures.Forget();
    if (size.isEmpty()) {
        m_surface = QImage();
        return;
    }
    QImage next(size, QImage::Format_RGB32);
    next.fill(BackgroundColor());
    const bool first = m_surface.isNull();
    if (!first) {
        QPainter p(&next);
        p.drawImage(0, 0, m_surface);
    }
    m_surface = next;
    if (first && m_paintDeferred) {
        m_paintDeferred = false;
        AddUpdate(QRegion(QRect(QPoint(0, 0), size)), true);
    }
}

QRegion WindowRecord::CoveredByChildren() const
{
    QRegion covered;
    if (!m_widget)
        return covered;
    const QPoint client = ClientRectInWidget().topLeft();
    // A window's widget paints every pixel it covers (it is opaque).
    for (const WindowWidget* child : ChildWindows(m_widget, Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            covered += child->geometry().translated(-client);
    }
    return covered;
}

void WindowRecord::AddUpdate(const QRegion& clientRegion, bool erase)
{
    const QRect client(QPoint(0, 0), ClientRectInWidget().size());
    const QRegion r = clientRegion.intersected(client);
    if (r.isEmpty() || !m_widget)
        return;
    CatchUpStore();
    m_regions.AddUpdate(r, erase);
    m_widget->update(r.translated(ClientRectInWidget().topLeft()));
}

void WindowRecord::Present(const QRegion& clientRegion)
{
    if (!m_widget || clientRegion.isEmpty())
        return;
    CatchUpStore();
    const QRegion region =
        m_regions.NotShownYet(clientRegion.translated(ClientRectInWidget().topLeft()));
    if (!region.isEmpty())
        m_widget->update(region);
}

namespace {

QRegion RegionOfBands(const std::vector<QRect>& bands)
{
    QRegion region;
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

// The part of widget that the screen shows, in top's coordinates, when no
// other widget lies over it: its rectangle clipped to its parents'. Empty
// when a visible child of it, or a visible sibling stacked above it or above
// one of its parents, reaches into that part: then only the toolkit's visible
// region tells. Rectangles only, and nothing allocated: this is asked at every
// present, and the toolkit's answer costs a region operation for every widget
// it passes.
std::optional<QRect> UncoveredInWindow(const QWidget* widget, const QWidget* top)
{
    QRect area = widget->rect();
    for (const QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        const auto* w = static_cast<const QWidget*>(child);
        if (!w->isWindow() && w->isVisible() && w->geometry().intersects(area))
            return std::nullopt;
    }
    const QWidget* current = widget;
    while (current != top) {
        const QWidget* parent = current->parentWidget();
        if (!parent || current->isWindow())
            return std::nullopt;
        area = area.translated(current->pos()) & parent->rect();
        // Children are stacked in the order of the list, the last on top.
        const QObjectList& siblings = parent->children();
        bool above = false;
        for (const QObject* sibling : siblings) {
            if (sibling == current) {
                above = true;
                continue;
            }
            if (!above || !sibling->isWidgetType())
                continue;
            const auto* w = static_cast<const QWidget*>(sibling);
            if (!w->isWindow() && w->isVisible() && w->geometry().intersects(area))
                return std::nullopt;
        }
        current = parent;
    }
    return area;
}

}  // namespace

void WindowRecord::PresentNow(const std::vector<QRect>& clientRects)
{
    if (!m_widget || clientRects.empty())
        return;
    QWidget* top = m_widget->window();
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!handle || !handle->isExposed() || !store || !m_widget->isVisible() ||
        m_regions.Showing()) {
        Present(RegionOfBands(clientRects));
        return;
    }
    EnsureSurface();
    const QPoint widgetInWindow = m_widget->mapTo(top, QPoint(0, 0));
    const QPoint origin = widgetInWindow + ClientRectInWidget().topLeft();
    // Only what the widget shows of itself: what its children or siblings
    // cover is theirs.
    m_putRects.clear();
    if (const std::optional<QRect> uncovered = UncoveredInWindow(m_widget, top)) {
        for (const QRect& r : clientRects) {
            const QRect inWindow = r.translated(origin) & *uncovered;
            if (!inWindow.isEmpty())
                m_putRects.push_back(inWindow);
        }
    } else {
        const QRegion visible = m_widget->visibleRegion().translated(widgetInWindow);
        for (const QRect& r : RegionOfBands(clientRects).translated(origin) & visible)
            m_putRects.push_back(r);
    }
    if (m_putRects.empty())
        return;
    if (m_storeBehind.Height() != m_surface.height()) {
        CatchUpStore();
        m_storeBehind.Reset(m_surface.height());
    }
    for (const QRect& r : m_putRects)
        m_storeBehind.AddRect(r.translated(-origin));
    if (!m_direct)
        m_direct = std::make_unique<X11DirectPresent>();
    if (m_direct->Put(handle, m_surface, origin, m_putRects)) {
        // The screen has it; the backing store, which the toolkit flushes
        // from when it repaints or the window is exposed, gets it before
        // either can happen (AddUpdate and Present catch it up), and every
        // few presents, so that what it lacks stays small.
        if (++m_presentsAhead >= PresentsAheadOfStore)
            CatchUpStore();
        return;
    }
    CatchUpStore();
    store->flush(RegionOfBands(m_putRects), handle);
}

void WindowRecord::CatchUpStore()
{
    // In a paint the store is the toolkit's; the paint's end presents.
    if (m_storeBehind.IsEmpty() || m_regions.Showing())
        return;
    m_presentsAhead = 0;
    const QRegion behind = m_storeBehind.Region();
    m_storeBehind.Reset(m_surface.height());
    QWidget* top = m_widget ? m_widget->window() : nullptr;
    QBackingStore* store = top ? top->backingStore() : nullptr;
    if (!store || !store->paintDevice())
        return;
    const QPoint origin = m_widget->mapTo(top, ClientRectInWidget().topLeft());
    const QRegion inWindow = (behind & m_surface.rect()).translated(origin) & QRect(QPoint(0, 0), store->size());
    if (inWindow.isEmpty())
        return;
    store->beginPaint(inWindow);
    CopyIntoStore(store->paintDevice(), inWindow, origin);
    store->endPaint();
}

void WindowRecord::CopyIntoStore(QPaintDevice* device, const QRegion& inWindow, const QPoint& origin) const
{
    auto* image = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    // The surface's pixels are opaque, and an opaque pixel reads the same in
    // the 32-bit formats a store has, premultiplied or not.
    const bool sameWords = image && image->devicePixelRatio() == 1.0 &&
                           (image->format() == QImage::Format_RGB32 ||
                            image->format() == QImage::Format_ARGB32 ||
                            image->format() == QImage::Format_ARGB32_Premultiplied);
    if (sameWords) {
        uchar* const to = image->bits();
        const qsizetype stride = image->bytesPerLine();
        for (const QRect& r : inWindow & image->rect() & m_surface.rect().translated(origin)) {
            const QRect from = r.translated(-origin);
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(to + (r.y() + y) * stride + r.x() * 4,
                            m_surface.constScanLine(from.y() + y) + from.x() * 4, std::size_t(r.width()) * 4);
        }
        return;
    }
    QPainter p(device);
    // One rectangle at a time, each clipped to itself, as a paint copies them.
    for (const QRect& r : inWindow) {
        p.setClipRect(r);
        p.drawImage(r.topLeft(), m_surface, r.translated(-origin));
    }
}

void WindowRecord::PaintPending()
{
    if (!m_widget || m_regions.Pending().isEmpty() || !m_widget->isVisible())
        return;
    m_regions.BeforePaintRoutine();
    m_owner->SendMessage(WM_PAINT);
    m_regions.AfterPaintRoutine();
}

bool WindowRecord::StartTimer(UINT_PTR programId, UINT elapse)
{
    if (!m_widget)
        return false;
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
