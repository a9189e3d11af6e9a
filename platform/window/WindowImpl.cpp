#include "platform/window/WindowImpl.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QWindow>
#include <QPalette>

#include <cstring>
#include <utility>

#include "platform/CWnd.h"
#include "platform/window/X11DirectPresent.h"

WindowImpl::WindowImpl(CWnd* owner) : m_owner(owner) {}

WindowImpl::~WindowImpl() = default;

WindowImpl* WindowImpl::Of(const CWnd* wnd)
{
    WindowImpl* record = wnd ? wnd->Record() : nullptr;
    return record && record->m_widget ? record : nullptr;
}

void WindowImpl::SetCreation(DWORD style, DWORD exStyle, CWnd* parent, UINT id,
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
    const WindowImpl* impl = WindowImpl::Of(wnd);
    return impl ? impl->Widget() : nullptr;
}

QRect WindowImpl::ClientRectInWidget() const
{
    if (!m_widget)
        return QRect();
    const int border = BorderWidth();
    const int top = m_widget->MenuBarHeight();
    QRect r = m_widget->rect().adjusted(border, border + top, -border, -border);
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

QColor WindowImpl::BackgroundColor() const
{
    // The system window colour: the colour of a text field's background.
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

void WindowImpl::SyncSurfaceSize()
{
    // A surface nothing has drawn on yet is made when a device context or the
    // screen first needs it: while a window is being built its size changes
    // several times (the view is laid out, the frame loses its edge, the menu
    // bar takes its height), and each made surface would be filled in vain.
    if (!m_surface.isNull())
        EnsureSurface();
}

void WindowImpl::EnsureSurface()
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

QRegion WindowImpl::CoveredByChildren() const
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

void WindowImpl::AddUpdate(const QRegion& clientRegion, bool erase)
{
    const QRect client(QPoint(0, 0), ClientRectInWidget().size());
    const QRegion r = clientRegion.intersected(client);
    if (r.isEmpty() || !m_widget)
        return;
    CatchUpStore();
    m_regions.AddUpdate(r, erase);
    m_widget->update(r.translated(ClientRectInWidget().topLeft()));
}

void WindowImpl::Present(const QRegion& clientRegion)
{
    if (!m_widget || clientRegion.isEmpty())
        return;
    CatchUpStore();
    const QRegion region =
        m_regions.NotShownYet(clientRegion.translated(ClientRectInWidget().topLeft()));
    if (!region.isEmpty())
        m_widget->update(region);
}

void WindowImpl::PresentNow(const QRegion& clientRegion)
{
    if (!m_widget || clientRegion.isEmpty())
        return;
    QWidget* top = m_widget->window();
    QWindow* handle = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!handle || !handle->isExposed() || !store || !m_widget->isVisible() ||
        m_regions.Showing()) {
        Present(clientRegion);
        return;
    }
    EnsureSurface();
    // Only what the widget shows of itself: what its children or siblings
    // cover is theirs.
    const QPoint origin = m_widget->mapTo(top, ClientRectInWidget().topLeft());
    const QRegion visible = m_widget->visibleRegion().translated(m_widget->mapTo(top, QPoint(0, 0)));
    const QRegion inWindow = clientRegion.translated(origin) & visible;
    if (inWindow.isEmpty())
        return;
    if (!m_direct)
        m_direct = std::make_unique<X11DirectPresent>();
    if (m_direct->Put(handle, m_surface, origin, inWindow)) {
        // The screen has it; the backing store, which the toolkit flushes
        // from when it repaints or the window is exposed, gets it before
        // either can happen (AddUpdate and Present catch it up), and every
        // few presents, so that what it lacks stays small.
        m_storeBehind += inWindow.translated(-origin);
        if (++m_presentsAhead >= PresentsAheadOfStore)
            CatchUpStore();
        return;
    }
    m_storeBehind += inWindow.translated(-origin);
    CatchUpStore();
    store->flush(inWindow, handle);
}

void WindowImpl::CatchUpStore()
{
    // In a paint the store is the toolkit's; the paint's end presents.
    if (m_storeBehind.isEmpty() || m_regions.Showing())
        return;
    m_presentsAhead = 0;
    const QRegion behind = std::exchange(m_storeBehind, QRegion());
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

void WindowImpl::CopyIntoStore(QPaintDevice* device, const QRegion& inWindow, const QPoint& origin) const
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

void WindowImpl::PaintPending()
{
    if (!m_widget || m_regions.Pending().isEmpty() || !m_widget->isVisible())
        return;
    m_regions.BeforePaintRoutine();
    m_owner->SendMessage(WM_PAINT);
    m_regions.AfterPaintRoutine();
}

bool WindowImpl::StartTimer(UINT_PTR programId, UINT elapse)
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

bool WindowImpl::StopTimer(UINT_PTR programId)
{
    auto it = m_timers.find(programId);
    if (it == m_timers.end() || !m_widget)
        return false;
    m_widget->killTimer(it->second);
    m_timers.erase(it);
    return true;
}

void WindowImpl::StopTimers()
{
    if (m_widget)
        for (auto& [id, qtId] : m_timers)
            m_widget->killTimer(qtId);
    m_timers.clear();
}

std::optional<int> WindowImpl::ToolkitTimer(UINT_PTR programId) const
{
    const auto it = m_timers.find(programId);
    return it == m_timers.end() ? std::nullopt : std::optional<int>(it->second);
}

std::optional<UINT_PTR> WindowImpl::ProgramTimer(int toolkitId) const
{
    for (const auto& [id, qtId] : m_timers)
        if (qtId == toolkitId)
            return id;
    return std::nullopt;
}
