#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QWidget>

#include "platform/window/OwnTitleBar.h"

namespace {

// A top-level window that counts the requests to close it, as the frame
// decides on WM_CLOSE, and refuses them so that the test can go on.
class CountingWindow : public QWidget {
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        event->ignore();
    }
};

struct BarInWindow {
    CountingWindow window;
    OwnTitleBar* bar = nullptr;

    BarInWindow()
    {
        window.resize(800, 230);
        bar = new OwnTitleBar(&window, false);
        bar->setGeometry(0, 0, 800, OwnTitleBar::Height);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The middle of the close button, at the bar's right end.
    QPoint CloseButton() const { return QPoint(bar->width() - 6 - 12, OwnTitleBar::Height / 2); }
};

}  // namespace

// Guards the close button: a click on it asks the window to close, as the
// desktop's own close button would; a press let go elsewhere does not.
TEST(OwnTitleBar, AClickOnTheCloseButtonAsksTheWindowToClose)
{
    BarInWindow w;
    QTest::mouseClick(w.bar, Qt::LeftButton, Qt::NoModifier, w.CloseButton());
    EXPECT_EQ(w.window.closeRequests, 1);

    QTest::mousePress(w.bar, Qt::LeftButton, Qt::NoModifier, w.CloseButton());
    QTest::mouseRelease(w.bar, Qt::LeftButton, Qt::NoModifier, QPoint(400, OwnTitleBar::Height / 2));
    EXPECT_EQ(w.window.closeRequests, 1) << "a press let go off the button closed the window";
}

// Guards the one size: a double click on the bar neither maximises the window
// nor closes it, and there is no button for either at the place of the
// toolkit's maximise button.
TEST(OwnTitleBar, ADoubleClickOnTheBarChangesNothing)
{
    BarInWindow w;
    const QPoint middle(400, OwnTitleBar::Height / 2);
    QTest::mouseDClick(w.bar, Qt::LeftButton, Qt::NoModifier, middle);
    QApplication::processEvents();
    EXPECT_EQ(w.window.windowState(), Qt::WindowNoState);
    EXPECT_EQ(w.window.closeRequests, 0);

    // Left of the close button, where a maximise button would sit.
    QTest::mouseClick(w.bar, Qt::LeftButton, Qt::NoModifier, w.CloseButton() - QPoint(30, 0));
    QApplication::processEvents();
    EXPECT_EQ(w.window.windowState(), Qt::WindowNoState);
    EXPECT_EQ(w.window.closeRequests, 0);
}
