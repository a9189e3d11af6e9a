#pragma once

// Starts the program's application object in the test process, on the
// offscreen platform, and gives tests its windows and its view's surface.

#include <QImage>
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMainFrame;
class CTekRumPalvoApp;
class CTekRumPalvoView;
class QWidget;
class QWindow;

class AppHarness {
public:
    AppHarness();
    // Starts the program as the process would with these arguments after its
    // own name: the bytes reach the command line unchanged. When InitInstance
    // ends start-up, the main window is destroyed as the framework does.
    explicit AppHarness(const std::vector<std::string>& arguments);
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    CTekRumPalvoApp& App() { return *m_app; }
    // What InitInstance answered; recorded by the constructor with arguments.
    std::optional<bool> InitInstanceResult() const { return m_initInstanceResult; }
    CMainFrame* Frame() const;
    CTekRumPalvoView* View() const;
    QWidget* FrameWidget() const;
    QWidget* ViewWidget() const;
    QWindow* TopWindow() const;

    // A point of the view's client area in the top-level window's coordinates.
    QPoint ViewPointInWindow(int x, int y) const;
    // A left click through the window, as the window system delivers it: a
    // modal box in front blocks it.
    void Click(int x, int y);
    void DoubleClick(int x, int y);
    // A left click at a point of the top-level window (outside the view's
    // client area too).
    void ClickInWindow(QPoint pointInWindow);

    // The toolkit's id of the view's timer with the program's id, 0 when it
    // does not run.
    int ViewTimer(unsigned programId) const;

    // What the view's surface (and so the screen) shows.
    const QImage& Surface() const;
    QRgb Pixel(int x, int y) const;

    // Runs the event loop until cond holds or the time is up.
    static bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 10000);
    // Runs the event loop until nothing is pending.
    static void Settle();

private:
    std::unique_ptr<CTekRumPalvoApp> m_app;
    std::optional<bool> m_initInstanceResult{};
};
