#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/boxes/ToolkitSettingsFolder.h"

// Guards against the clean-up at another instance's start-up removing the
// toolkit's folder of a run that is still going: the folder holds a lock
// file that the running process keeps locked, so the clean-up leaves it.
TEST(ToolkitSettings, TheRunsFolderIsLockedAndOutlivesTheCleanUp)
{
    KeepToolkitSettingsForThisRun();
    const QString folder =
        QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, "QtProject").fileName())
            .absolutePath();
    ASSERT_TRUE(QFileInfo(folder).fileName().startsWith("tekrumpalvo-toolkit-")) << folder.toStdString();
    const QString lockPath = folder + "/owner.lock";
    const int lock = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    // Another open of it, as another instance would make: the lock is taken.
    EXPECT_NE(::flock(lock, LOCK_EX | LOCK_NB), 0);
    ::close(lock);

    RemoveAbandonedToolkitFolders();
    EXPECT_TRUE(QFileInfo::exists(lockPath));
}
