// The main of every test program that needs the toolkit: a private settings
// and runtime folder, the offscreen platform unless a display is asked for,
// and one application object for the whole program.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "platform/ToolkitTranslation.h"
#include "tests/support/PrivateHome.h"

int main(int argc, char** argv)
{
    const PrivateHome home;
    home.UseInThisProcess();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The toolkit speaks Japanese in the tests as it does in the program.
    InstallToolkitTranslation();
    return RUN_ALL_TESTS();
}
