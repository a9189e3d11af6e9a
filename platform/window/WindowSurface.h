#pragma once

// What the screen shows of one window's client area, and how it gets there:
// the off-screen surface the program draws on, the record of what changed,
// the paint requests, the direct present and the backing store's catch-up,
// and the device context kept for GetDC. It is the window's repaint
// bookkeeping and nothing else; who the window is, its styles, messages and
// timers are the record's (WindowRecord). A window's device contexts reach
// their window through this class alone. Only the window code includes this.

#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "platform/drawing/SurfaceChanges.h"
#include "platform/drawing/SurfacePicture.h"
#include "platform/window/PaintRequests.h"
#include "platform/window/PresentPlace.h"

class CDC;
class CWnd;
class KeptDC;
class X11DirectPresent;

// What the surface needs of the window it belongs to, which sits above it:
// the window answers through this, so the surface never reaches up for it.
class SurfaceHost {
public:
    // Client area in widget coordinates (inside the border and the menu bar).
    virtual QRect ClientRectInWidget() const = 0;
    // The part of the client area (client coordinates) that the window's
    // visible child windows cover, where nothing it draws can be seen.
    virtual QRegion CoveredByChildren() const = 0;
    // Runs the window's paint routine (its WM_PAINT).
    virtual void RunPaintRoutine() = 0;
    // Lets the window erase its background through dc (its WM_ERASEBKGND);
    // true when it did.
    virtual bool EraseBackground(CDC* dc) = 0;

protected:
    ~SurfaceHost() = default;
};

class WindowSurface {
public:
    // owner is the window this surface shows, by which its device contexts
    // find it (Of); it is only compared, never used.
    WindowSurface(const CWnd* owner, SurfaceHost& host);
    ~WindowSurface();
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    // The surface of a window that has its widget, or nullptr.
    static WindowSurface* Of(const CWnd* wnd);

    // The window's widget from its creation on; nullptr once it is gone.
    void SetWidget(QWidget* widget);
    QWidget* Widget() const { return m_widget; }
    SurfaceHost& Host() const { return m_host; }

    QColor BackgroundColor() const;

    // The surface follows the client size; new parts start out as
    // background. SyncSize leaves a surface that has not been made yet to
    // Ensure, which makes it, as every device context and every presenting
    // of it does first.
    void SyncSize();
    void Ensure();
    // A paint wholly under the child windows went without a surface; the
    // surface, once made, is painted by the paint routine.
    void DeferPaintUnderChildren() { m_paintDeferred = true; }
    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }
    // Written only through the window's device contexts, which keep it true.
    SurfacePicture& Pictures() { return m_pictures; }

    PaintRequests& Regions() { return m_regions; }
    const PaintRequests& Regions() const { return m_regions; }
    // Asks for area (client coordinates) to be painted, within the client area.
    void AddUpdate(const QRegion& clientRegion, bool erase);
    // Asks the toolkit to present part of the surface (client coordinates),
    // without running the paint routine.
    void Present(const QRegion& clientRegion);
    // The same at once, outside a paint: the surface's area is put on the
    // screen without going round the toolkit's repaint of the widget tree
    // (on X11 straight from the surface, the backing store catching up
    // later; elsewhere through the store). Falls back to Present
    // while a paint is under way or the window is not on the screen.
    // clientRects are the bands of a region: they do not overlap, and each
    // lies wholly below the one before it.
    void PresentNow(const std::vector<QRect>& clientRects);
    // Runs the paint routine now for what is pending, if the window can show it.
    void PaintPending();
    // An event of the window's own widget, which may have moved, covered or
    // shown it.
    void WidgetEvent(const QEvent* event)
    {
        if (PresentPlace::Changes(event))
            m_place.Forget();
    }

    // The context GetDC hands out while it is not lent already (a race asks
    // for one every tick, and a new one each time would be allocated, set up
    // and freed every 10 ms); null while it is lent. TakeBackDC presents what
    // was drawn with it and answers whether dc was it.
    CDC* LendDC();
    bool TakeBackDC(CDC* dc);

private:
    // Copies the surface's part of inWindow (window coordinates) into the
    // backing store's paint device; the surface's top left lies at origin.
    void CopyIntoStore(QPaintDevice* device, const QRegion& inWindow, const QPoint& origin) const;
    // Copies into the backing store what went straight to the screen since.
    void CatchUpStore();

    const CWnd* m_owner = nullptr;
    SurfaceHost& m_host;
    QPointer<QWidget> m_widget;

    QImage m_image;
    bool m_paintDeferred = false;
    SurfacePicture m_pictures;
    PaintRequests m_regions;

    // Where a present lands, worked out again only when what it depends on
    // changes.
    PresentPlace m_place;
    std::unique_ptr<X11DirectPresent> m_direct;  // made at the first present
    std::unique_ptr<KeptDC> m_keptDC;  // made at the first GetDC
    bool m_keptDCLent = false;
    // What the screen shows of the surface (client coordinates) and the
    // backing store does not have yet, and the presents since it last had all.
    // Each catch-up costs a paint on the store; the rows it copies grow only
    // by how far the cars moved, so a race's are few and wide.
    static constexpr int PresentsAheadOfStore = 64;
    SurfaceChanges m_storeBehind;
    int m_presentsAhead = 0;
    std::vector<QRect> m_putRects;  // a present's rectangles in the window
};
