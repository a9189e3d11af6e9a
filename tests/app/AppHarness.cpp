/*
 * Starts and ends one run of the program inside a test: the constructors initialise the
 * application and let the event loop settle, and the destructor takes the window and the
 * application down again. The window lookups start from the application's main window on each call
 * instead of keeping pointers. Mouse input is translated from view coordinates and sent to the
 * top-level window.
 */
#include "AppHarness.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include "app/CMainFrame.h"
#include "app/CTekRumPalvoApp.h"
#include "app/CTekRumPalvoView.h"
#include "tests/support/WindowProbe.h"
#include "tests/support/EventLoop.h"

AppHarness::AppHarness() : m_app(std::make_unique<CTekRumPalvoApp>())
{
    m_app->InitApplication();
    m_app->InitInstance();
    if (QWidget* w = FrameWidget()) {
        // Without a window manager nothing activates the window for us.
        w->activateWindow();
        static_cast<void>(QTest::qWaitForWindowExposed(w));
    }
    Settle();
}

AppHarness::AppHarness(const std::vector<std::string>& arguments)
    : m_app(std::make_unique<CTekRumPalvoApp>())
{
    std::vector<std::string> words{"TekRumPalvo"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // The closing null is not counted: one argument gives a count of 2 and three entries. The
    // pointers lead into the strings, so the list of words must be complete before they are taken.
    argv.push_back(nullptr);
    m_app->SetCurrentHandles(static_cast<int>(words.size()), argv.data());

    // InitInstance is skipped when InitApplication fails, and the result is then false.
    m_initInstanceResult = m_app->InitApplication() && m_app->InitInstance();
    if (!*m_initInstanceResult && m_app->m_pMainWnd)
        m_app->m_pMainWnd->DestroyWindow();
    QWidget* w = FrameWidget();
    // A start that ended early leaves no window to wait for.
    if (w && w->isVisible()) {
        w->activateWindow();
        static_cast<void>(QTest::qWaitForWindowExposed(w));
    }
    Settle();
}

AppHarness::~AppHarness()
{
    if (m_app->m_pMainWnd)
        m_app->m_pMainWnd->DestroyWindow();
    Settle();
    m_app->ExitInstance();
    m_app.reset();
    // Deletions still queued are carried out here, so no widget lives on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CMainFrame* AppHarness::Frame() const { return dynamic_cast<CMainFrame*>(m_app->m_pMainWnd); }

CTekRumPalvoView* AppHarness::View() const
{
    CMainFrame* frame = Frame();
    return frame ? dynamic_cast<CTekRumPalvoView*>(frame->GetActiveView()) : nullptr;
}

QWidget* AppHarness::FrameWidget() const
{
    return WindowProbe(Frame()).Widget();
}

QWidget* AppHarness::ViewWidget() const
{
    return WindowProbe(View()).Widget();
}

QWindow* AppHarness::TopWindow() const
{
    QWidget* w = FrameWidget();
    return w ? w->windowHandle() : nullptr;
}

QPoint AppHarness::ViewPointInWindow(int x, int y) const
{
    // With a client area starting at (2, 2) in the widget, (5, 50) becomes (7, 52) before the
    // mapping to the frame.
    const QPoint inView = WindowProbe(View()).ClientRectInWidget().topLeft() + QPoint(x, y);
    return ViewWidget()->mapTo(FrameWidget(), inView);
}

void AppHarness::Click(int x, int y)
{
    QTest::mouseClick(TopWindow(), Qt::LeftButton, Qt::NoModifier, ViewPointInWindow(x, y));
}

void AppHarness::DoubleClick(int x, int y)
{
    QTest::mouseDClick(TopWindow(), Qt::LeftButton, Qt::NoModifier, ViewPointInWindow(x, y));
}

void AppHarness::ClickInWindow(QPoint pointInWindow)
{
    QTest::mouseClick(TopWindow(), Qt::LeftButton, Qt::NoModifier, pointInWindow);
}

int AppHarness::ViewTimer(unsigned programId) const
{
    return WindowProbe(View()).ToolkitTimer(programId);
}

const QImage& AppHarness::Surface() const { return WindowProbe(View()).Surface(); }

// The mask drops alpha: 0xFF102030 reads as 0x102030.
QRgb AppHarness::Pixel(int x, int y) const { return Surface().pixel(x, y) & 0xFFFFFF; }

bool AppHarness::WaitFor(const std::function<bool()>& cond, int timeoutMs)
{
    return testloop::WaitFor(cond, timeoutMs);
}

void AppHarness::Settle() { testloop::Settle(); }
