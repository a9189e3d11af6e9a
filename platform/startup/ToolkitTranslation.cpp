#include "platform/startup/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/TextLanguage.h"

void InstallToolkitTranslation()
{
    // The default locale is the language that assistive technology is told
    // the program's texts are in, whatever the user's locale says, so that a
    // screen reader can pick a voice that reads them.
    if (ProgramTextLanguage() == TextLanguage::English) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return;  // the toolkit's own texts are English already
    }
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // Lives as long as the application object; without the translation files
    // the toolkit simply keeps its English texts.
    static QTranslator translator;
    if (translator.isEmpty() &&
        translator.load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}
