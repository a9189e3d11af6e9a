#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <optional>
#include <string>

#include <xcb/xcb.h>

#include "platform/CDC.h"
#include "platform/CWnd.h"
#include "platform/window/WindowClass.h"
#include "platform/window/x11/X11Connection.h"
#include "tests/support/EventLoop.h"
#include "tests/support/WindowProbe.h"

namespace {

// The screen pixels of rect (screen pixels of the window), read back from
// the server on the toolkit's own connection: the reply comes after every
// request the window's present sent.
std::optional<QImage> ReadBack(QWindow* window, const QRect& rect)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return std::nullopt;
    const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                      static_cast<xcb_drawable_t>(window->winId()),
                                      static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                                      static_cast<std::uint16_t>(rect.width()),
                                      static_cast<std::uint16_t>(rect.height()), ~0u);
    const X11Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(connection, cookie, nullptr));
    if (!reply || reply->depth != 24 ||
        xcb_get_image_data_length(reply.get()) != rect.width() * rect.height() * 4)
        return std::nullopt;
    QImage image(rect.size(), QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply.get()));
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            image.setPixel(x, y, 0xFF000000u | (pixels[y * rect.width() + x] & 0xFFFFFFu));
    return image;
}

// Draws what a race tick draws in kind, outside the paint routine: a patch
// whose every pixel has a colour of its own (a pixel put in the wrong row or
// column shows), a second patch further down (the present's second band), and
// a line along the client area's right and bottom edges.
void DrawOutsidePaint(CWnd& wnd)
{
    CRect client;
    wnd.GetClientRect(&client);
    CDC* dc = wnd.GetDC();
    ASSERT_NE(dc, nullptr);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            dc->FillSolidRect(CRect(5 + x, 3 + y, 6 + x, 4 + y),
                              RGB(x * 7, y * 11, (x * 3 + y * 5) & 0xFF));
    dc->FillSolidRect(CRect(20, 50, 31, 53), RGB(255, 0, 0));
    dc->FillSolidRect(CRect(client.right - 1, 0, client.right, client.bottom), RGB(0, 0, 255));
    dc->FillSolidRect(CRect(0, client.bottom - 1, client.right, client.bottom), RGB(0, 160, 0));
    wnd.ReleaseDC(dc);
}

// Screen pixels inside the client area, outside what a child window covers
// (client coordinates), that are not the surface's pixel under them; with a
// whole scale factor every surface pixel is a square of that many screen
// pixels a side.
int WrongPixels(const QImage& screen, const QImage& surface, int factor, const QRect& covered)
{
    int wrong = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (!covered.contains(x / factor, y / factor) &&
                (screen.pixel(x, y) & 0xFFFFFF) != (surface.pixel(x / factor, y / factor) & 0xFFFFFF))
                ++wrong;
    return wrong;
}

// What the screen shows of wnd's client area, outside covered (client
// coordinates), against its surface: the count of wrong screen pixels, or -1
// when the screen could not be read.
int WrongOnScreen(CWnd& wnd, QWidget* window, int factor, const QRect& covered = QRect())
{
    const WindowProbe probe(&wnd);
    const QRect client(probe.Widget()->mapTo(window, probe.ClientRectInWidget().topLeft()),
                       probe.ClientRectInWidget().size());
    const std::optional<QImage> screen =
        ReadBack(window->windowHandle(), QRect(client.topLeft() * factor, client.size() * factor));
    return screen ? WrongPixels(*screen, probe.Surface(), factor, covered) : -1;
}

}  // namespace

// A top-level window on the screen with a child window inside it that has a
// sunken edge, both with the window colour behind them.
class DirectPresent : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0, COLOR_WINDOW + 1), "top", WS_OVERLAPPED,
                                 CRect(0, 0, 260, 170), nullptr, 0));
        ASSERT_TRUE(child.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, COLOR_WINDOW + 1), "child",
                                   WS_CHILD | WS_VISIBLE, CRect(13, 7, 163, 97), &top, 1));
        top.ShowWindow(SW_SHOW);
        window = WindowProbe(&top).Widget();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
        testloop::Settle();
    }
    void TearDown() override { top.DestroyWindow(); }

    CWnd top;
    CWnd child;
    QWidget* window = nullptr;
};

// Guards the present that puts a context's drawing straight onto the X
// window: at the run's scale factor what the screen shows of the client area,
// of a top-level window and of a child window with a sunken edge inside it,
// is the surface, each pixel enlarged by nearest neighbour, nothing moved,
// smoothed, cut off or left over.
TEST_F(DirectPresent, WhatAContextDrawsIsOnTheScreenAsTheSurfaceEnlargedByTheScaleFactor)
{
    const qreal ratio = window->windowHandle()->devicePixelRatio();
    const int factor = static_cast<int>(ratio);
    ASSERT_EQ(ratio, factor) << "the run's scale factor is no whole number";

    const QRect childInTop = WindowProbe(&child).Widget()->geometry();
    const struct {
        const char* name;
        CWnd* wnd;
        QRect covered;  // by a child window, in the window's client coordinates
    } windows[] = {{"top-level window", &top, childInTop},
                   {"child window with an edge", &child, QRect()}};
    for (const auto& [name, wnd, covered] : windows) {
        SCOPED_TRACE(name);
        DrawOutsidePaint(*wnd);
        const WindowProbe probe(wnd);
        const QRect client(probe.Widget()->mapTo(window, probe.ClientRectInWidget().topLeft()),
                           probe.ClientRectInWidget().size());
        const std::optional<QImage> screen = ReadBack(
            window->windowHandle(), QRect(client.topLeft() * factor, client.size() * factor));
        ASSERT_TRUE(screen.has_value()) << "the window's pixels could not be read";
        EXPECT_EQ(WrongPixels(*screen, probe.Surface(), factor,
                              covered.translated(-probe.ClientRectInWidget().topLeft())),
                  0)
            << "at scale factor " << factor;
    }
}

// Guards the present's knowledge of where a window lies: after a child window
// has moved (by the program, then by the toolkit alone), and after another
// child has come over it, what the child draws
// lands where it is now and only where it shows, not where it was.
TEST_F(DirectPresent, AChildsDrawingFollowsItsMoveAndStaysUnderAWindowOverIt)
{
    const int factor = static_cast<int>(window->windowHandle()->devicePixelRatio());
    DrawOutsidePaint(child);
    ASSERT_EQ(WrongOnScreen(child, window, factor), 0) << "before the move";

    child.MoveWindow(61, 43, 150, 90);
    testloop::Settle();
    DrawOutsidePaint(child);
    EXPECT_EQ(WrongOnScreen(child, window, factor), 0) << "after the move";
    // Moved by the toolkit alone, as a layout would move it.
    WindowProbe(&child).Widget()->move(29, 61);
    testloop::Settle();
    DrawOutsidePaint(child);
    EXPECT_EQ(WrongOnScreen(child, window, factor), 0) << "after the toolkit's move";

    CWnd cover;
    ASSERT_TRUE(cover.CreateEx(0, AfxRegisterWndClass(0, COLOR_WINDOW + 1), "cover",
                               WS_CHILD | WS_VISIBLE, CRect(40, 30, 120, 90), &top, 2));
    testloop::Settle();
    CDC* dc = cover.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(CRect(0, 0, 80, 60), RGB(200, 0, 200));
    cover.ReleaseDC(dc);
    DrawOutsidePaint(child);
    const QRect coverInChild = WindowProbe(&cover).Widget()->geometry().translated(
        -WindowProbe(&child).Widget()->mapTo(window, WindowProbe(&child).ClientRectInWidget().topLeft()));
    EXPECT_EQ(WrongOnScreen(cover, window, factor), 0) << "the child drew over the window over it";
    EXPECT_EQ(WrongOnScreen(child, window, factor, coverInChild), 0) << "under another window";
}
