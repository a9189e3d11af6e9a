// The main of the tests of one library of the layer: it brings nothing of the
// layer, so a test program holds only the library under test and what that
// library names after USES. A private settings and runtime folder, the
// offscreen platform unless a display is asked for, the toolkit in Japanese,
// and one application object for the whole program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>

#include "tests/support/PrivateHome.h"

int main(int argc, char** argv)
{
    const PrivateHome home;
    home.UseInThisProcess();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The program installs the toolkit's Japanese texts (its buttons, the
    // file dialogs, the overwrite question) whatever the locale, and the
    // boxes' tests read them; the library that installs them lies above most
    // of those under test, so the tests install them themselves.
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
    return RUN_ALL_TESTS();
}
