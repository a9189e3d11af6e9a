#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

#include "platform/CWnd.h"
#include "platform/MessageMap.h"
#include "platform/window/WindowClass.h"
#include "tests/support/WindowProbe.h"

namespace {

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

struct Press {
    UINT message;
    UINT flags;
    int x, y;
    bool operator==(const Press&) const = default;
};

// A window that records its mouse messages and what reaches its default
// procedure; timer 6 sends itself another message before passing its own on.
class MessageProbe : public CWnd {
public:
    std::vector<Press> m_presses;
    std::vector<Message> m_defaults;

    void OnLButtonDown(UINT nFlags, CPoint point)
    {
        m_presses.push_back({WM_LBUTTONDOWN, nFlags, point.x, point.y});
        CWnd::OnLButtonDown(nFlags, point);
    }
    void OnLButtonDblClk(UINT nFlags, CPoint point)
    {
        m_presses.push_back({WM_LBUTTONDBLCLK, nFlags, point.x, point.y});
        CWnd::OnLButtonDblClk(nFlags, point);
    }
    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == 6)
            SendMessage(WM_TIMER, 7);
        CWnd::OnTimer(nIDEvent);
    }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_defaults.push_back({message, wParam, lParam});
        return CWnd::DefWindowProc(message, wParam, lParam);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MessageProbe, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
END_MESSAGE_MAP()

std::unique_ptr<MessageProbe> MakeProbe(UINT classStyle)
{
    auto probe = std::make_unique<MessageProbe>();
    // A 2-pixel client edge, so that window and client coordinates differ.
    probe->CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(classStyle, COLOR_WINDOW + 1), "messages",
                    WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 104, 104), nullptr, 0);
    return probe;
}

QWindow* WindowOf(CWnd* wnd) { return WindowProbe(wnd).Widget()->windowHandle(); }

void Destroy(std::unique_ptr<MessageProbe>& probe)
{
    if (probe->IsCreated())
        probe->DestroyWindow();
    probe.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Guards Default(): it hands the default procedure the message being handled,
// the right one when handlers send messages themselves, and nothing at all
// outside a message.
TEST(WindowMessages, DefaultPassesOnTheMessageBeingHandled)
{
    auto probe = MakeProbe(0);
    probe->m_defaults.clear();
    probe->SendMessage(WM_TIMER, 5, 55);
    probe->SendMessage(WM_TIMER, 6, 66);
    EXPECT_EQ(probe->m_defaults, (std::vector<Message>{{WM_TIMER, 5, 55}, {WM_TIMER, 7, 0},
                                                        {WM_TIMER, 6, 66}}));
    probe->m_defaults.clear();
    EXPECT_EQ(probe->Default(), 0);
    EXPECT_TRUE(probe->m_defaults.empty());
    Destroy(probe);
}

// Guards the default processing the program relies on when it handles nothing:
// a close destroys the window.
TEST(WindowMessages, UnhandledCloseDestroysTheWindow)
{
    auto probe = MakeProbe(0);
    probe->SendMessage(WM_CLOSE);
    EXPECT_FALSE(probe->IsCreated());
    Destroy(probe);
}

// Guards the press as the program reads it: client pixels inside the edge, the
// key flags, nothing for presses on the edge or for releases.
TEST(WindowMessages, PressArrivesInClientPixelsWithTheKeyFlags)
{
    auto probe = MakeProbe(0);
    QWindow* window = WindowOf(probe.get());
    QTest::mouseClick(window, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
                      QPoint(32, 42));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(1, 50));    // on the edge
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(102, 50));  // on the edge
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(probe->m_presses,
              (std::vector<Press>{{WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT | MK_CONTROL, 30, 40},
                                  {WM_LBUTTONDOWN, MK_LBUTTON, 0, 0}}));
    Destroy(probe);
}

// Guards double-click detection: the second quick press arrives as a double
// click, and only for a class that asks for double clicks; a third press is a
// press again.
TEST(WindowMessages, SecondQuickPressIsADoubleClickOnlyWhenTheClassAsks)
{
    for (const UINT style : {UINT{CS_DBLCLKS}, UINT{0}}) {
        SCOPED_TRACE(style ? "CS_DBLCLKS" : "no CS_DBLCLKS");
        auto probe = MakeProbe(style);
        QWindow* window = WindowOf(probe.get());
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20), 1);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20), 1);
        const UINT second = style ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        EXPECT_EQ(probe->m_presses,
                  (std::vector<Press>{{WM_LBUTTONDOWN, MK_LBUTTON, 18, 18},
                                      {second, MK_LBUTTON, 18, 18},
                                      {WM_LBUTTONDOWN, MK_LBUTTON, 18, 18}}));
        Destroy(probe);
    }
}

// Guards the packing of a point into a message: each coordinate is a signed
// 16-bit value, so points left of or above the window survive.
TEST(WindowMessages, PointsTravelAsSignedSixteenBitValues)
{
    auto probe = MakeProbe(0);
    const QPoint points[] = {{0, 0}, {-1, -2}, {799, 229}, {32767, -32768}, {-32768, 32767}};
    for (const QPoint p : points) {
        probe->m_presses.clear();
        probe->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM_POINT(p.x(), p.y()));
        ASSERT_EQ(probe->m_presses.size(), 1u);
        EXPECT_EQ(probe->m_presses[0].x, p.x());
        EXPECT_EQ(probe->m_presses[0].y, p.y());
    }
    Destroy(probe);
}
