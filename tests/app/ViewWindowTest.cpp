#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "ViewFixture.h"
#include "app/CMainFrame.h"
#include "app/CTekRumPalvoView.h"
#include "platform/WinTypes.h"

namespace {

using ViewWindow = ViewFixture;

// What the window shows on the screen, in the top-level window's pixels.
QImage Screen(QWindow* window)
{
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Rgb(const QColor& c) { return c.rgb() & 0xFFFFFF; }

}  // namespace

// Guards the view's frame as the framework gives it: a sunken client edge two
// pixels wide (instead of the frame's own edge), with the client area, where
// the track's top-left corner lies, inside it.
TEST_F(ViewWindow, HasASunkenTwoPixelEdgeWithTheClientAreaInsideIt)
{
    CTekRumPalvoView* view = H().View();
    EXPECT_TRUE(view->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(view->GetStyle() & WS_BORDER);
    EXPECT_FALSE(H().Frame()->GetExStyle() & WS_EX_CLIENTEDGE);

    const QSize widget = H().ViewWidget()->size();
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(client.Width(), widget.width() - 4);
    EXPECT_EQ(client.Height(), widget.height() - 4);
    EXPECT_EQ(H().Surface().size(), QSize(client.Width(), client.Height()));

    AppHarness::Settle();
    const QImage screen = Screen(H().TopWindow());
    const QPoint origin = H().ViewWidget()->mapTo(H().FrameWidget(), QPoint(0, 0));
    auto at = [&](int x, int y) { return screen.pixel(origin + QPoint(x, y)) & 0xFFFFFF; };
    const QPalette& pal = H().ViewWidget()->palette();
    const int right = widget.width() - 1;
    const int bottom = widget.height() - 1;
    EXPECT_EQ(at(0, 50), Rgb(pal.color(QPalette::Mid))) << "outer left";
    EXPECT_EQ(at(50, 0), Rgb(pal.color(QPalette::Mid))) << "outer top";
    EXPECT_EQ(at(1, 50), Rgb(pal.color(QPalette::Shadow))) << "inner left";
    EXPECT_EQ(at(50, 1), Rgb(pal.color(QPalette::Shadow))) << "inner top";
    EXPECT_EQ(at(right, 50), Rgb(pal.color(QPalette::Light))) << "outer right";
    EXPECT_EQ(at(50, bottom), Rgb(pal.color(QPalette::Light))) << "outer bottom";
    EXPECT_EQ(at(right - 1, 50), Rgb(pal.color(QPalette::Midlight))) << "inner right";
    EXPECT_EQ(at(50, bottom - 1), Rgb(pal.color(QPalette::Midlight))) << "inner bottom";
    // The client area starts inside the edge: the screen shows the surface there.
    for (const QPoint p : {QPoint(0, 0), QPoint(2, 50), QPoint(789, 179), QPoint(client.Width() - 1, client.Height() - 1)})
        EXPECT_EQ(at(p.x() + 2, p.y() + 2), H().Pixel(p.x(), p.y())) << p.x() << "," << p.y();
    EXPECT_EQ(H().ViewPointInWindow(0, 0), origin + QPoint(2, 2));
}
