#include "platform/boxes/ToolkitSettings.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

void KeepToolkitSettingsForThisRun()
{
    // Removed with its contents when the process ends normally.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tekrumpalvo-toolkit-XXXXXX"));
    static bool done = false;
    if (done)
        return;
    done = true;
    // A folder that could not be made: a path nobody can create, so the
    // toolkit's writes fail quietly instead of reaching the config folder.
    const QString path = folder.isValid() ? folder.path() : QStringLiteral("/dev/null/none");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}
