#pragma once

// The layer's record of one window: who it is (its owner, widget, class,
// styles, parent and id), the messages it is handling and its timers. What
// the screen shows of it is its surface's (WindowSurface). Only the window
// code (CWnd and its widget) includes this; the rest of the layer reaches a
// window through WindowWidget.h.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include "platform/MessageMap.h"
#include "platform/WinTypes.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowSurface.h"
#include "platform/window/WindowWidget.h"

class CWnd;
class CDC;

class WindowRecord final : public SurfaceHost {
public:
    explicit WindowRecord(CWnd* owner);
    ~WindowRecord();

    // The record of a window that has its widget, or nullptr.
    static WindowRecord* Of(const CWnd* wnd);

    CWnd* Owner() const { return m_owner; }
    WindowWidget* Widget() const { return m_widget; }
    // The window's widget from its creation on; nullptr once it is gone.
    void SetWidget(WindowWidget* widget);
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
    QRect ClientRectInWidget() const override;
    int BorderWidth() const { return (m_exStyle & WS_EX_CLIENTEDGE) ? 2 : 0; }
    QColor BackgroundColor() const { return m_surface.BackgroundColor(); }

    // What the screen shows of the client area and how it gets there.
    WindowSurface& Surface() { return m_surface; }
    const WindowSurface& Surface() const { return m_surface; }

    // The part of the client area (client coordinates) that the window's
    // visible child windows cover, where nothing it draws can be seen.
    QRegion CoveredByChildren() const override;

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
    // A tick of the toolkit's timer, when it is one of this window's: the
    // window's WM_TIMER entry runs with its id, as dispatching the message
    // would run it (the message stack holds it for Default()), without
    // looking the entry up every 10 ms.
    void DeliverTick(int toolkitId);

private:
    // What the surface asks of its window.
    void RunPaintRoutine() override;
    bool EraseBackground(CDC* dc) override;

    CWnd* m_owner = nullptr;
    QPointer<WindowWidget> m_widget;
    CWnd* m_parent = nullptr;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    UINT m_id = 0;
    WindowClassInfo m_class;

    WindowSurface m_surface{m_owner, *this};

    std::map<UINT_PTR, int> m_timers;  // the program's id -> the toolkit's id
    // The WM_TIMER entry of the window's class, looked up at the first tick
    // (its class is whole by then); null when it has none.
    const AFX_MSGMAP_ENTRY* m_timerEntry = nullptr;
    bool m_timerEntryKnown = false;
    std::shared_ptr<std::vector<MessageArgs>> m_messageStack =
        std::make_shared<std::vector<MessageArgs>>();
    bool m_destroying = false;
};
