// The main of every test program that needs the toolkit: a private settings
// and runtime folder, the offscreen platform unless a display is asked for,
// and one application object for the whole program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>

#include "platform/ToolkitTranslation.h"

int main(int argc, char** argv)
{
    QTemporaryDir home;
    const QByteArray config = (home.path() + "/config").toLocal8Bit();
    const QByteArray runtime = (home.path() + "/runtime").toLocal8Bit();
    ::mkdir(config.constData(), 0700);
    ::mkdir(runtime.constData(), 0700);
    ::setenv("XDG_CONFIG_HOME", config.constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The toolkit speaks Japanese in the tests as it does in the program.
    InstallToolkitTranslation();
    return RUN_ALL_TESTS();
}
