#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include "AppHarness.h"
#include "tests/support/ModalDriver.h"
#include "app/CMainFrame.h"
#include "app/CTekRumPalvoView.h"
#include "platform/CDocument.h"
#include "platform/ResourceLookup.h"
#include "platform/text/ShiftJis.h"
#include "tests/support/WindowProbe.h"
#include "res/resource.h"

namespace {

QSize OuterSize(const AppHarness& h) { return h.FrameWidget()->frameGeometry().size(); }

}  // namespace

// 800 x 230 outside, and no way to change it: no sizing border, no maximise
// box; minimise and close are there.
TEST(MainFrameWindow, HasAFixedOuterSizeAndOnlyMinimiseAndClose)
{
    AppHarness h;
    QWidget* w = h.FrameWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(OuterSize(h), QSize(800, 230));
    EXPECT_EQ(w->minimumSize(), w->size());
    EXPECT_EQ(w->maximumSize(), w->size());

    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    w->resize(1000, 400);
    AppHarness::Settle();
    EXPECT_EQ(OuterSize(h), QSize(800, 230));
}

// Minimised and restored, the window comes back at its size with its picture.
TEST(MainFrameWindow, MinimiseAndRestoreKeepTheSize)
{
    AppHarness h;
    h.Frame()->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(AppHarness::WaitFor([&h] { return h.Frame()->IsIconic() != FALSE; }));
    h.Frame()->ShowWindow(SW_RESTORE);
    ASSERT_TRUE(AppHarness::WaitFor([&h] { return h.Frame()->IsIconic() == FALSE; }));
    AppHarness::Settle();
    EXPECT_EQ(OuterSize(h), QSize(800, 230));
    EXPECT_EQ(h.Pixel(2, 50), 0xFFFFFFu) << "racer 2's white car at the start";
}

// Guards the way back from full screen or maximised, which a compositor may
// impose whatever the window's flags: the program undoes the state at once,
// and the window ends at exactly the size it had before, both parts of it,
// not at one fitted while the state held and the decoration was gone.
TEST(MainFrameWindow, FullScreenOrMaximisedEndsAtTheSizeBefore)
{
    for (const Qt::WindowState state : {Qt::WindowFullScreen, Qt::WindowMaximized}) {
        SCOPED_TRACE(state == Qt::WindowFullScreen ? "full screen" : "maximised");
        AppHarness h;
        QWidget* w = h.FrameWidget();
        const QSize own = w->size();
        const QSize outer = OuterSize(h);
        w->setWindowState(state);
        ASSERT_TRUE(AppHarness::WaitFor([w] { return w->windowState() == Qt::WindowNoState; }));
        AppHarness::Settle();
        EXPECT_EQ(w->size(), own);
        EXPECT_EQ(w->minimumSize(), own);
        EXPECT_EQ(w->maximumSize(), own);
        EXPECT_EQ(OuterSize(h), outer);
    }
}

// The view is the frame's only window and fills the client area below the
// menu bar: no toolbar, status bar or splitter takes a part of it.
TEST(MainFrameWindow, ViewFillsTheClientAreaBelowTheMenuBar)
{
    AppHarness h;
    auto* frame = static_cast<WindowWidget*>(h.FrameWidget());
    EXPECT_EQ(ChildWindows(frame, Qt::FindDirectChildrenOnly),
              QList<WindowWidget*>{static_cast<WindowWidget*>(h.ViewWidget())});
    ASSERT_NE(frame->MenuBar(), nullptr);
    EXPECT_EQ(h.ViewWidget()->geometry(), WindowProbe(h.Frame()).ClientRectInWidget());
    EXPECT_EQ(h.ViewWidget()->geometry().top(), frame->MenuBar()->height());
    EXPECT_EQ(h.ViewWidget()->geometry().bottom(), frame->height() - 1);
    EXPECT_EQ(h.ViewWidget()->width(), frame->width());
}

// The caption is the first field of string 128 and stays, whatever the
// document is called or wherever it is stored.
TEST(MainFrameWindow, CaptionStaysTheTemplatesTitle)
{
    std::string templateString;
    ASSERT_TRUE(LoadResourceString(IDR_MAINFRAME, templateString));
    const QString title =
        DecodeShiftJis(std::string_view(templateString).substr(0, templateString.find('\n')));
    ASSERT_EQ(title, QString("TekRumPalvo"));

    modal::BoxWatch boxes(modal::Boxes::EveryModalBox);  // whatever Open and Save ask is cancelled
    AppHarness h;
    EXPECT_EQ(h.FrameWidget()->windowTitle(), title);
    EXPECT_EQ(h.Frame()->GetWindowText(), "TekRumPalvo");

    CDocument* doc = h.View()->GetDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetTitle("other.txt");
    doc->SetPathName("/tmp/other.txt", FALSE);
    EXPECT_EQ(h.FrameWidget()->windowTitle(), title);
    for (Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_S}) {
        QTest::keyClick(h.TopWindow(), key, Qt::ControlModifier);
        AppHarness::Settle();
        EXPECT_EQ(h.FrameWidget()->windowTitle(), title) << "after Ctrl+" << char(key);
    }
}

// The window carries icon group 128, both its pictures, as stored.
TEST(MainFrameWindow, WindowIconIsTheMainIcon)
{
    AppHarness h;
    const QIcon icon = h.FrameWidget()->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));

    QImageReader reader(":/res/icon/128");
    int images = 0;
    do {
        const QImage stored = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(stored.isNull());
        const QImage shown =
            icon.pixmap(stored.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, stored) << stored.width() << " x " << stored.height();
        ++images;
    } while (reader.jumpToNextImage());
    EXPECT_EQ(images, 2);
}
