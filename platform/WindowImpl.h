#pragma once

// The layer's record of one window, and the widget that stands for it.
// Platform-internal: names the toolkit's types.

#include <map>
#include <memory>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "platform/MessageMap.h"
#include "platform/PictureOnSurface.h"
#include "platform/WinTypes.h"
#include "platform/WindowClass.h"

class CWnd;
class QMenuBar;
class WindowWidget;

struct WindowImpl {
    explicit WindowImpl(CWnd* owner) : m_owner(owner) {}

    CWnd* m_owner = nullptr;
    QPointer<WindowWidget> m_widget;
    CWnd* m_parent = nullptr;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    UINT m_id = 0;
    WindowClassInfo m_class;

    // What the screen shows of the client area: the program draws here, and
    // presenting copies it to the screen.
    QImage m_surface;
    // Written only through the window's device contexts, which keep it true.
    PictureOnSurface m_pictures;
    // Areas (client coordinates) that need the paint routine; m_eraseRegion
    // is the part of them that is erased first.
    QRegion m_updateRegion;
    QRegion m_eraseRegion;

    // While the widget paints: the area (widget coordinates) that this paint
    // puts on the screen anyway.
    bool m_painting = false;
    QRegion m_paintingRegion;

    std::map<UINT_PTR, int> m_timers;  // the program's id -> the toolkit's id
    // Messages being handled, innermost last. Shared with WindowProc, because a
    // handler may destroy the window and delete its object (WM_CLOSE) before
    // WindowProc pops the message it pushed.
    std::shared_ptr<std::vector<MessageArgs>> m_messageStack =
        std::make_shared<std::vector<MessageArgs>>();
    bool m_destroying = false;
    // Set when a paint begins (and so validates); see PaintPending.
    bool m_paintBegun = false;

    // Client area in widget coordinates (inside the border and the menu bar).
    QRect ClientRectInWidget() const;
    int BorderWidth() const { return (m_exStyle & WS_EX_CLIENTEDGE) ? 2 : 0; }

    // The surface follows the client size; new parts start out as background.
    // SyncSurfaceSize leaves a surface that has not been made yet to
    // EnsureSurface, which makes it, as every device context and every
    // presenting of it does first.
    void SyncSurfaceSize();
    void EnsureSurface();
    void AddUpdate(const QRegion& clientRegion, bool erase);
    // Asks the toolkit to present part of the surface (client coordinates),
    // without running the paint routine.
    void Present(const QRegion& clientRegion);
    // Runs the paint routine now for what is pending, if the window can show it.
    void PaintPending();
    QColor BackgroundColor() const;

    static WindowImpl* Of(const CWnd* wnd);
};

// The widget that stands for a window: it turns the toolkit's events into the
// window's messages and presents the window's surface.
class WindowWidget : public QWidget {
public:
    WindowWidget(WindowImpl* impl, QWidget* parent);
    ~WindowWidget() override;

    WindowImpl* Impl() const { return m_impl; }
    void Detach() { m_impl = nullptr; }

    // A top-level window may carry a menu bar above its client area.
    void SetMenuBar(QMenuBar* bar);
    QMenuBar* MenuBar() const { return m_menuBar; }
    int MenuBarHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void HandlePress(QMouseEvent* event);
    void LayoutChildren();
    void InvalidateExposed(const QRegion& widgetRegion);

    WindowImpl* m_impl = nullptr;
    QMenuBar* m_menuBar = nullptr;
    bool m_filterInstalled = false;
    // Double clicks are recognised here, as the window system would, and only
    // for classes that ask for them.
    ulong m_lastPressTime = 0;
    QPoint m_lastPressPos;
    bool m_lastPressCounts = false;
    bool m_pressUnreleased = false;
};

// The windows among a widget's children. The toolkit's own child widgets (a
// menu bar, its menus) are no windows of the program, and WindowWidget has no
// meta-object of its own, so findChildren<WindowWidget*> cannot tell them apart.
QList<WindowWidget*> ChildWindows(const QWidget* parent,
                                  Qt::FindChildOptions options = Qt::FindChildrenRecursively);
