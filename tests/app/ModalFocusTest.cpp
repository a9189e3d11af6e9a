#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "AppHarness.h"
#include "app/CMainFrame.h"
#include "platform/FrameworkIds.h"
#include "tests/support/ModalDriver.h"

// Every modal box gives the keyboard back to the main window when it closes;
// otherwise, with no window manager to do it, the menu keys and accelerators
// stop working after the first box (seen with the save-as dialog).
TEST(ModalFocus, MainWindowIsActiveAgainAfterEachKindOfBox)
{
    AppHarness h;
    ASSERT_EQ(QApplication::activeWindow(), h.FrameWidget());
    for (UINT command : {ID_FILE_SAVE, ID_FILE_OPEN, ID_APP_ABOUT}) {
        const modal::OnNext closer([](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
        h.Frame()->RouteCommand(command);
        EXPECT_TRUE(closer.Ran()) << command;
        EXPECT_TRUE(AppHarness::WaitFor(
            [&] { return QApplication::activeWindow() == h.FrameWidget(); }, 2000))
            << "after command " << command;
    }
}
