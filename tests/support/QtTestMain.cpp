// The main of every test program that needs the toolkit: a private settings
// and runtime folder, the program's resource tables and names, the offscreen
// platform unless a display is asked for, and one application object for the
// whole program.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "platform/ProgramName.h"
#include "platform/ResourceLookup.h"
#include "platform/startup/ToolkitTranslation.h"
#include "res/ProgramNames.h"
#include "res/ResourceTables.h"
#include "tests/support/PrivateHome.h"

int main(int argc, char** argv)
{
    const PrivateHome home;
    home.UseInThisProcess();
    // The program's tables and names, as the program hands them over when it
    // starts.
    AfxSetResourceTables(ProgramResourceTables());
    AfxSetProgramName(TheProgramName());
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The toolkit speaks Japanese in the tests as it does in the program.
    InstallToolkitTranslation();
    return RUN_ALL_TESTS();
}
