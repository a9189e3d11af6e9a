#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/CCreateContext.h"
#include "platform/CFrameWnd.h"
#include "platform/CView.h"
#include "tests/support/WindowProbe.h"
#include "res/resource.h"

// A frame without a sizing border keeps the outer size it was created with
// unless its view would get less than its least client area; then it grows by
// just what is missing.

namespace {

class BlankView : public CView {
    DECLARE_DYNCREATE(BlankView)
public:
    void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNCREATE(BlankView, CView)

class SizedFrame : public CFrameWnd {
public:
    SizedFrame(CSize created, CSize leastView) : m_created(created)
    {
        SetMinViewSize(leastView);
    }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        if (!CFrameWnd::PreCreateWindow(cs))
            return FALSE;
        cs.cx = m_created.cx;
        cs.cy = m_created.cy;
        cs.style = static_cast<LONG>(WS_SYSMENU | WS_MINIMIZEBOX);
        return TRUE;
    }

private:
    CSize m_created;
};

struct Case {
    const char* what;
    CSize created;
    CSize leastView;
    bool growsWide;
    bool growsHigh;
};

// The frame's outer size (the toolkit's decoration included: the offscreen
// platform makes up a thin one), and the view's client size, once shown.
struct Shown {
    QSize outer;
    CSize viewClient;
};

// A frame of that size with a blank view, shown and fitted.
SizedFrame* ShowSizedFrame(CSize created, CSize leastView)
{
    auto* frame = new SizedFrame(created, leastView);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(BlankView);
    EXPECT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_SYSMENU | WS_MINIMIZEBOX, nullptr, &context));
    frame->ShowWindow(SW_SHOW);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(WindowProbe(frame).Widget()));
    QTest::qWait(50);  // the fit runs once the show is done
    return frame;
}

Shown ShowFrame(const Case& c)
{
    SizedFrame* frame = ShowSizedFrame(c.created, c.leastView);
    QWidget* widget = WindowProbe(frame).Widget();
    Shown s;
    s.outer = widget->frameGeometry().size();
    CRect client;
    frame->GetDescendantWindow(AFX_IDW_PANE_FIRST)->GetClientRect(&client);
    s.viewClient = CSize(client.Width(), client.Height());
    frame->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return s;
}

}  // namespace

TEST(FrameMinViewSize, FrameGrowsOnlyByWhatTheViewLacks)
{
    const Case cases[] = {
        {"room to spare", CSize(800, 230), CSize(790, 180), false, false},
        {"too narrow", CSize(600, 230), CSize(790, 180), true, false},
        {"too low", CSize(800, 150), CSize(790, 180), false, true},
        {"too small both ways", CSize(300, 100), CSize(790, 180), true, true},
        {"no least size", CSize(300, 100), CSize(0, 0), false, false},
    };
    for (const Case& c : cases) {
        const Shown s = ShowFrame(c);
        // Where the created size leaves the view enough, it stays; where
        // not, the view gets exactly its least client area that way.
        if (c.growsWide)
            EXPECT_EQ(s.viewClient.cx, c.leastView.cx) << c.what;
        else
            EXPECT_EQ(s.outer.width(), c.created.cx) << c.what;
        if (c.growsHigh)
            EXPECT_EQ(s.viewClient.cy, c.leastView.cy) << c.what;
        else
            EXPECT_EQ(s.outer.height(), c.created.cy) << c.what;
        EXPECT_GE(s.viewClient.cx, c.leastView.cx) << c.what;
        EXPECT_GE(s.viewClient.cy, c.leastView.cy) << c.what;
    }
}

// Guards a fixed window against a title bar that offers maximising whatever
// the window's flags say (the toolkit's own on Wayland) and a compositor that
// obeys it: the frame goes straight back to its own state and size.
TEST(FrameMinViewSize, AMaximisedFixedFrameGoesBackToItsOwnSize)
{
    SizedFrame* frame = ShowSizedFrame(CSize(800, 230), CSize(790, 180));
    QWidget* widget = WindowProbe(frame).Widget();
    const QSize before = widget->frameGeometry().size();

    for (const Qt::WindowState larger : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        widget->windowHandle()->setWindowStates(larger);
        QTest::qWait(50);
        EXPECT_FALSE(widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) << larger;
        EXPECT_EQ(widget->frameGeometry().size(), before) << larger;
    }
    frame->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
