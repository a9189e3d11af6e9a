#include "platform/window/WindowSurface.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QPalette>
#include <QWindow>

#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/drawing/SurfaceDC.h"
#include "platform/window/x11/X11DirectPresent.h"

// The context GetDC lends again and again: set back to a fresh context's
// state each time it is lent.
class KeptDC : public SurfaceDC {
public:
    void Begin(QImage* surface, SurfacePicture* pictures)
    {
        RestoreDefaults();
        AttachSurface(surface, nullptr, pictures);
    }
};

namespace {

// Each window's surface by its window, so that a device context made for a
// window finds the surface without asking the window.
std::unordered_map<const CWnd*, WindowSurface*>& Surfaces()
{
    static std::unordered_map<const CWnd*, WindowSurface*> surfaces;
    return surfaces;
}

QRegion RegionOfBands(const std::vector<QRect>& bands)
{
    QRegion region;
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

}  // namespace

WindowSurface::WindowSurface(const CWnd* owner, SurfaceHost& host) : m_owner(owner), m_host(host)
{
    Surfaces()[owner] = this;
}

WindowSurface::~WindowSurface()
{
    Surfaces().erase(m_owner);
}

WindowSurface* WindowSurface::Of(const CWnd* wnd)
{
    if (!wnd)
        return nullptr;
    const auto it = Surfaces().find(wnd);
    return it != Surfaces().end() && it->second->m_widget ? it->second : nullptr;
}

void WindowSurface::SetWidget(QWidget* widget)
{
    m_widget = widget;
    m_place.Forget();
}

QColor WindowSurface::BackgroundColor() const
{
    // The system window colour: the colour of a text field's background.
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

CDC* WindowSurface::LendDC()
{
    if (m_keptDCLent || !m_widget)
        return nullptr;
    if (!m_keptDC)
        m_keptDC = std::make_unique<KeptDC>();
    Ensure();
    m_keptDC->Begin(&m_image, &m_pictures);
    m_keptDCLent = true;
    return m_keptDC.get();
}

bool WindowSurface::TakeBackDC(CDC* dc)
{
    if (!m_keptDCLent || dc != m_keptDC.get())
        return false;
    m_keptDCLent = false;
    // Drawing reaches the screen when the context is given back, and only
    // the touched area is presented: this is never a repaint.
    if (m_widget)
        PresentNow(m_keptDC->TouchedRuns());
    m_keptDC->DetachSurface();
    return true;
}

void WindowSurface::SyncSize()
{
    // The client area's edge may have moved without the widget moving.
    m_place.Forget();
    // A surface nothing has drawn on yet is made when a device context or the
    // screen first needs it: while a window is being built its size changes
    // several times (the view is laid out, the frame loses its edge, the menu
    // bar takes its height), and each made surface would be filled in vain.
    if (!m_image.isNull())
        Ensure();
}

void WindowSurface::Ensure()
{
    const QSize size = m_host.ClientRectInWidget().size();
    if (m_image.size() == size && !m_image.isNull())
        return;
    m_pictures.Forget();
    if (size.isEmpty()) {
        m_image = QImage();
        return;
    }
    QImage next(size, QImage::Format_RGB32);
    next.fill(BackgroundColor());
    const bool first = m_image.isNull();
    if (!first) {
        QPainter p(&next);
        p.drawImage(0, 0, m_image);
    }
    m_image = next;
    if (first && m_paintDeferred) {
        m_paintDeferred = false;
        AddUpdate(QRegion(QRect(QPoint(0, 0), size)), true);
    }
}

void WindowSurface::AddUpdate(const QRegion& clientRegion, bool erase)
{
    if (!m_widget)
        return;
    const QRect clientInWidget = m_host.ClientRectInWidget();
    const QRegion r = clientRegion.intersected(QRect(QPoint(0, 0), clientInWidget.size()));
    if (r.isEmpty())
        return;
    CatchUpStore();
    m_regions.AddUpdate(r, erase);
    m_widget->update(r.translated(clientInWidget.topLeft()));
}

void WindowSurface::Present(const QRegion& clientRegion)
{
    if (!m_widget || clientRegion.isEmpty())
        return;
    CatchUpStore();
    const QRegion region =
        m_regions.NotShownYet(clientRegion.translated(m_host.ClientRectInWidget().topLeft()));
    if (!region.isEmpty())
        m_widget->update(region);
}

void WindowSurface::PresentNow(const std::vector<QRect>& clientRects)
{
    if (!m_widget || clientRects.empty())
        return;
    const QRect client = m_host.ClientRectInWidget();
    const PresentPlace::Place& place = m_place.Of(m_widget, client.topLeft());
    if (!place.onScreen || m_regions.Showing()) {
        Present(RegionOfBands(clientRects));
        return;
    }
    Ensure();
    const QPoint origin = place.origin;
    // Only what the widget shows of itself: what its children or siblings
    // cover is theirs.
    m_putRects.clear();
    if (place.uncovered) {
        for (const QRect& r : clientRects) {
            const QRect inWindow = r.translated(origin) & *place.uncovered;
            if (!inWindow.isEmpty())
                m_putRects.push_back(inWindow);
        }
    } else {
        const QRegion visible = m_widget->visibleRegion().translated(place.widgetInWindow);
        for (const QRect& r : RegionOfBands(clientRects).translated(origin) & visible)
            m_putRects.push_back(r);
    }
    if (m_putRects.empty())
        return;
    if (m_storeBehind.Height() != m_image.height()) {
        CatchUpStore();
        m_storeBehind.Reset(m_image.height());
    }
    for (const QRect& r : m_putRects)
        m_storeBehind.AddRect(r.translated(-origin));
    if (!m_direct)
        m_direct = std::make_unique<X11DirectPresent>();
    if (m_direct->Put(place.handle, m_image, origin, m_putRects)) {
        // The screen has it; the backing store, which the toolkit flushes
        // from when it repaints or the window is exposed, gets it before
        // either can happen (AddUpdate and Present catch it up), and every
        // few presents, so that what it lacks stays small.
        if (++m_presentsAhead >= PresentsAheadOfStore)
            CatchUpStore();
        return;
    }
    CatchUpStore();
    place.store->flush(RegionOfBands(m_putRects), place.handle);
}

void WindowSurface::CatchUpStore()
{
    // In a paint the store is the toolkit's; the paint's end presents.
    if (m_storeBehind.IsEmpty() || m_regions.Showing())
        return;
    m_presentsAhead = 0;
    const QRegion behind = m_storeBehind.Region();
    m_storeBehind.Reset(m_image.height());
    QWidget* top = m_widget ? m_widget->window() : nullptr;
    QBackingStore* store = top ? top->backingStore() : nullptr;
    if (!store || !store->paintDevice())
        return;
    const QPoint origin = m_widget->mapTo(top, m_host.ClientRectInWidget().topLeft());
    const QRegion inWindow = (behind & m_image.rect()).translated(origin) & QRect(QPoint(0, 0), store->size());
    if (inWindow.isEmpty())
        return;
    store->beginPaint(inWindow);
    CopyIntoStore(store->paintDevice(), inWindow, origin);
    store->endPaint();
}

void WindowSurface::CopyIntoStore(QPaintDevice* device, const QRegion& inWindow, const QPoint& origin) const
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
        for (const QRect& r : inWindow & image->rect() & m_image.rect().translated(origin)) {
            const QRect from = r.translated(-origin);
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(to + (r.y() + y) * stride + r.x() * 4,
                            m_image.constScanLine(from.y() + y) + from.x() * 4, std::size_t(r.width()) * 4);
        }
        return;
    }
    QPainter p(device);
    // One rectangle at a time, each clipped to itself, as a paint copies them.
    for (const QRect& r : inWindow) {
        p.setClipRect(r);
        p.drawImage(r.topLeft(), m_image, r.translated(-origin));
    }
}

void WindowSurface::PaintPending()
{
    if (!m_widget || m_regions.Pending().isEmpty() || !m_widget->isVisible())
        return;
    m_regions.BeforePaintRoutine();
    m_host.RunPaintRoutine();
    m_regions.AfterPaintRoutine();
}
