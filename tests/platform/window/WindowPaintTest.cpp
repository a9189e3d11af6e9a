#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

#include "platform/CDC.h"
#include "platform/CWnd.h"
#include "platform/MessageMap.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowDCs.h"
#include "tests/support/WindowProbe.h"
#include "tests/support/EventLoop.h"

namespace {

constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Red = RGB(255, 0, 0);

QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

QRgb ToQRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A window whose paint routine fills its whole client area (the paint context
// clips it) and counts what it is asked to do.
class PaintProbe : public CWnd {
public:
    int m_paints = 0;
    int m_erases = 0;
    CRect m_lastPaint;
    bool m_fill = true;
    COLORREF m_colour = Blue;
    CRect m_invalidateWhilePainting;  // once, when not empty

    void OnPaint()
    {
        CPaintDC dc(this);
        ++m_paints;
        m_lastPaint = dc.m_rcPaint;
        if (!m_invalidateWhilePainting.IsRectEmpty()) {
            InvalidateRect(&m_invalidateWhilePainting, FALSE);
            m_invalidateWhilePainting = CRect();
        }
        if (m_fill) {
            CRect client;
            GetClientRect(&client);
            dc.FillSolidRect(client, m_colour);
        }
    }
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        ++m_erases;
        return CWnd::OnEraseBkgnd(pDC);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintProbe, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// Counts the toolkit's paints of a widget: each one presents.
class PaintCounter : public QObject {
public:
    int m_paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }
};

bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 5000)
{
    return testloop::WaitFor(cond, timeoutMs);
}

void Settle() { testloop::Settle(); }

class WindowPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_probe = std::make_unique<PaintProbe>();
        ASSERT_TRUE(m_probe->CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, COLOR_WINDOW + 1),
                                      "probe", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 204, 104),
                                      nullptr, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget()));
        Settle();
        ASSERT_GE(m_probe->m_paints, 1) << "the first show did not paint";
        m_probe->m_paints = 0;
        m_probe->m_erases = 0;
        Widget()->installEventFilter(&m_toolkitPaints);
    }
    void TearDown() override
    {
        m_probe->DestroyWindow();
        m_probe.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* Widget() const { return WindowProbe(m_probe.get()).Widget(); }
    const QImage& Surface() const { return WindowProbe(m_probe.get()).Surface(); }
    QRgb SurfaceAt(int x, int y) const { return Surface().pixel(x, y) | 0xFF000000u; }
    // What the screen shows at a client point.
    QRgb ScreenAt(int x, int y) const
    {
        QWindow* window = Widget()->windowHandle();
        const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
        return shot.pixel(x + 2, y + 2) | 0xFF000000u;
    }

    std::unique_ptr<PaintProbe> m_probe;
    PaintCounter m_toolkitPaints;
};

struct InvalidateCase {
    const char* what;
    bool erase;
    bool fill;
    QRgb inside;  // what the invalidated area shows afterwards
};

}  // namespace

// Guards the repaint contract: only the invalidated area changes; it is erased
// with the class background exactly when asked; the paint routine runs once,
// clipped to it; and presenting the paint does not paint a second time.
TEST_F(WindowPaint, InvalidatedAreaIsErasedWhenAskedAndPaintedOnce)
{
    const QRgb background = QGuiApplication::palette().color(QPalette::Base).rgb();
    const InvalidateCase cases[] = {
        {"erase, paint", true, true, ToQRgb(Green)},
        {"no erase, paint", false, true, ToQRgb(Green)},
        {"erase, no paint", true, false, background},
        {"no erase, no paint", false, false, ToQRgb(Blue)},
    };
    const CRect area(20, 10, 60, 40);
    for (const InvalidateCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_probe->m_colour = Blue;
        m_probe->m_fill = true;
        m_probe->Invalidate(TRUE);
        Settle();
        m_probe->m_paints = m_probe->m_erases = m_toolkitPaints.m_paints = 0;

        m_probe->m_colour = Green;
        m_probe->m_fill = c.fill;
        m_probe->InvalidateRect(&area, c.erase ? TRUE : FALSE);
        Settle();
        EXPECT_EQ(m_probe->m_paints, 1);
        EXPECT_EQ(m_probe->m_erases, c.erase ? 1 : 0);
        EXPECT_EQ(ToQRect(m_probe->m_lastPaint), ToQRect(area));
        EXPECT_EQ(m_toolkitPaints.m_paints, 1) << "the paint was presented more than once";
        EXPECT_EQ(SurfaceAt(20, 10), c.inside);
        EXPECT_EQ(SurfaceAt(59, 39), c.inside);
        for (const QPoint outside : {QPoint(19, 10), QPoint(60, 39), QPoint(20, 9), QPoint(59, 40)})
            EXPECT_EQ(SurfaceAt(outside.x(), outside.y()), ToQRgb(Blue))
                << outside.x() << "," << outside.y();
        EXPECT_EQ(ScreenAt(30, 20), c.inside) << "the screen does not show it";
    }
}

// Guards against exposed areas that the toolkit restores from its own buffer
// instead of running the window's paint routine.
TEST_F(WindowPaint, ExposedAreaIsRepaintedThroughThePaintRoutine)
{
    m_probe->m_colour = Green;
    QExposeEvent expose(QRegion(10, 12, 30, 20));
    QCoreApplication::sendEvent(Widget()->windowHandle(), &expose);
    Settle();
    EXPECT_EQ(m_probe->m_paints, 1);
    EXPECT_EQ(m_probe->m_erases, 1);
    // Window pixels: the client area starts inside the 2-pixel edge.
    EXPECT_EQ(ToQRect(m_probe->m_lastPaint), QRect(8, 10, 30, 20));
    EXPECT_EQ(SurfaceAt(8, 10), ToQRgb(Green));
    EXPECT_EQ(SurfaceAt(40, 10), ToQRgb(Blue));
}

// Guards the device context outside the paint cycle: what it draws reaches the
// screen when it is released, without the paint routine, and stays there until
// the area is repainted.
TEST_F(WindowPaint, GetDcDrawingIsPresentedWithoutThePaintRoutine)
{
    CDC* dc = m_probe->GetDC();
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(CRect(10, 10, 30, 30), Red);
    m_probe->ReleaseDC(dc);
    EXPECT_TRUE(WaitFor([&] { return ScreenAt(15, 15) == ToQRgb(Red); })) << "not presented";
    Settle();
    EXPECT_EQ(m_probe->m_paints, 0) << "presenting ran the paint routine";
    EXPECT_EQ(ScreenAt(5, 5), ToQRgb(Blue));
    EXPECT_EQ(ScreenAt(15, 15), ToQRgb(Red)) << "the drawing did not stay";

    const CRect part(10, 10, 20, 20);
    m_probe->InvalidateRect(&part, FALSE);
    Settle();
    EXPECT_EQ(ScreenAt(15, 15), ToQRgb(Blue));
    EXPECT_EQ(ScreenAt(25, 25), ToQRgb(Red));
}

// Guards against losing what a paint routine invalidates while it paints: it
// must get a paint of its own afterwards.
// The window keeps the context GetDC hands out for the next GetDC: each one
// must still start as a new context does, a second one asked for while the
// first is out must be another, and each must present what it drew.
TEST_F(WindowPaint, EveryGetDcStartsAfreshAndPresentsWhatItDrew)
{
    CDC* first = m_probe->GetDC();
    ASSERT_NE(first, nullptr);
    first->SetTextColor(Red);
    first->SetBkMode(TRANSPARENT);
    first->FillSolidRect(CRect(10, 10, 20, 20), Green);
    CDC* second = m_probe->GetDC();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    second->FillSolidRect(CRect(30, 10, 40, 20), Red);
    m_probe->ReleaseDC(second);
    m_probe->ReleaseDC(first);

    CDC* again = m_probe->GetDC();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(again->GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(again->GetBkMode(), OPAQUE);
    again->FillSolidRect(CRect(50, 10, 60, 20), Red);
    m_probe->ReleaseDC(again);

    EXPECT_TRUE(WaitFor([&] {
        return ScreenAt(15, 15) == ToQRgb(Green) && ScreenAt(35, 15) == ToQRgb(Red) &&
               ScreenAt(55, 15) == ToQRgb(Red);
    })) << "a context's drawing was not presented";
    EXPECT_EQ(m_probe->m_paints, 0);
}

TEST_F(WindowPaint, AreaInvalidatedWhilePaintingIsPaintedNext)
{
    m_probe->m_colour = Green;
    m_probe->m_invalidateWhilePainting = CRect(50, 50, 60, 60);
    const CRect first(0, 0, 10, 10);
    m_probe->InvalidateRect(&first, FALSE);
    Settle();
    EXPECT_EQ(m_probe->m_paints, 2);
    EXPECT_EQ(ToQRect(m_probe->m_lastPaint), QRect(50, 50, 10, 10));
    EXPECT_EQ(SurfaceAt(55, 55), ToQRgb(Green));
    EXPECT_EQ(SurfaceAt(30, 30), ToQRgb(Blue));
}
