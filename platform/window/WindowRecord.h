#pragma once

// The layer's record of one window. Only the window code (CWnd, its widget
// and its device contexts) includes this; the rest of the layer reaches a
// window through WindowWidget.h.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include "platform/MessageMap.h"
#include "platform/window/PaintRequests.h"
#include "platform/drawing/SurfaceChanges.h"
#include "platform/drawing/SurfacePicture.h"
#include "platform/WinTypes.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowWidget.h"

class CWnd;
class QPaintDevice;
class X11DirectPresent;
class CClientDC;
class CDC;

class WindowRecord {
public:
    explicit WindowRecord(CWnd* owner);
    ~WindowRecord();

    // The record of a window that has its widget, or nullptr.
    static WindowRecord* Of(const CWnd* wnd);

    CWnd* Owner() const { return m_owner; }
    WindowWidget* Widget() const { return m_widget; }
    // The window's widget from its creation on; nullptr once it is gone.
    void SetWidget(WindowWidget* widget) { m_widget = widget; }
    const WindowClassInfo& Class() const { return m_class; }

    // What creation gave the window: its styles, parent, child id and class.
    void SetCreation(DWORD style, DWORD exStyle, CWnd* parent, UINT id, const WindowClassInfo* info);
    DWORD Style() const { return m_style; }
    DWORD ExStyle() const { return m_exStyle; }
    void SetExStyle(DWORD exStyle) { m_exStyle = exStyle; }
    CWnd* Parent() const { return m_parent; }
    UINT Id() const { return m_id; }
    // Set while the window is being destroyed, so that it is destroyed once.
    bool Destroying() const { return m_destroying; }
    void SetDestroying(bool destroying) { m_destroying = destroying; }

    // Messages being handled, innermost last. Shared with WindowProc, because a
    // handler may destroy the window and delete its object (WM_CLOSE) before
    // WindowProc pops the message it pushed.
    std::shared_ptr<std::vector<MessageArgs>> MessageStack() const { return m_messageStack; }

    // Client area in widget coordinates (inside the border and the menu bar).
    QRect ClientRectInWidget() const;
    int BorderWidth() const { return (m_exStyle & WS_EX_CLIENTEDGE) ? 2 : 0; }
    QColor BackgroundColor() const;

    // What the screen shows of the client area: the program draws here, and
    // presenting copies it to the screen. The surface follows the client
    // size; new parts start out as background. SyncSurfaceSize leaves a
    // surface that has not been made yet to EnsureSurface, which makes it, as
    // every device context and every presenting of it does first.
    void SyncSurfaceSize();
    void EnsureSurface();
    // The part of the client area (client coordinates) that the window's
    // visible child windows cover, where nothing it draws can be seen.
    QRegion CoveredByChildren() const;
    // A paint wholly under the child windows went without a surface; the
    // surface, once made, is painted by the paint routine.
    void DeferPaintUnderChildren() { m_paintDeferred = true; }
    QImage& Surface() { return m_surface; }
    const QImage& Surface() const { return m_surface; }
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

    // The context GetDC hands out while it is not lent already (a race asks
    // for one every tick, and a new one each time would be allocated, set up
    // and freed every 10 ms); null while it is lent. TakeBackDC presents what
    // was drawn with it and answers whether dc was it.
    CDC* LendDC();
    bool TakeBackDC(CDC* dc);

    // The toolkit's id of the program's timer, if it runs.
    std::optional<int> ToolkitTimer(UINT_PTR programId) const;
    // The program's id of the toolkit's timer, if it is one of this window's.
    std::optional<UINT_PTR> ProgramTimer(int toolkitId) const;
    bool HasTimers() const { return !m_timers.empty(); }
    // A repeating timer for the program's id, replacing one that runs (its
    // period then counts from now); false when the toolkit gives none.
    bool StartTimer(UINT_PTR programId, UINT elapse);
    bool StopTimer(UINT_PTR programId);
    void StopTimers();

private:

    // Copies the surface's part of inWindow (window coordinates) into the
    // backing store's paint device; the surface's top left lies at origin.
    void CopyIntoStore(QPaintDevice* device, const QRegion& inWindow, const QPoint& origin) const;
    // Copies into the backing store what went straight to the screen since.
    void CatchUpStore();

    CWnd* m_owner = nullptr;
    QPointer<WindowWidget> m_widget;
    CWnd* m_parent = nullptr;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    UINT m_id = 0;
    WindowClassInfo m_class;

    QImage m_surface;
    bool m_paintDeferred = false;
    SurfacePicture m_pictures;
    PaintRequests m_regions;

    std::unique_ptr<X11DirectPresent> m_direct;  // made at the first present
    std::unique_ptr<CClientDC> m_keptDC;  // made at the first GetDC
    bool m_keptDCLent = false;
    // What the screen shows of the surface (client coordinates) and the
    // backing store does not have yet, and the presents since it last had all.
    // Each catch-up costs a paint on the store; the rows it copies grow only
    // by how far the cars moved, so a race's are few and wide.
    static constexpr int PresentsAheadOfStore = 64;
    SurfaceChanges m_storeBehind;
    int m_presentsAhead = 0;
    std::vector<QRect> m_putRects;  // a present's rectangles in the window

    std::map<UINT_PTR, int> m_timers;  // the program's id -> the toolkit's id
    std::shared_ptr<std::vector<MessageArgs>> m_messageStack =
        std::make_shared<std::vector<MessageArgs>>();
    bool m_destroying = false;
};
