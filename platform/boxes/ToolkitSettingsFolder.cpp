#include "platform/boxes/ToolkitSettingsFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ProgramName.h"

namespace {

// The folders of the program's runs, named after its command.
std::string FolderPrefix() { return std::string(AfxGetProgramName().command) + "-toolkit-"; }
// Held locked by the instance whose folder it is, for as long as it runs: a
// kill or a crash lets go of it, so a folder whose lock can be had is nobody's.
constexpr const char* OwnerLock = "owner.lock";
constexpr const char* OwnerLockBeingMade = "owner.lock.new";
// How deep the toolkit's files may lie inside; deeper is left alone.
constexpr int RemoveDepth = 4;

constexpr int OpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// Locks the folder for this run. The lock file gets its name only once it is
// locked, so another instance never finds it unlocked in between.
void TakeOwnership(const QString& path)
{
    const int folder = ::open(QFile::encodeName(path).constData(), OpenFolder);
    if (folder < 0)
        return;
    const int lock = ::openat(folder, OwnerLockBeingMade,
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock >= 0) {
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0)
            ::renameat(folder, OwnerLockBeingMade, folder, OwnerLock);
        // Kept open, and so locked, until the process ends.
    }
    ::close(folder);
}

// Removes what the folder open as fd holds, by name inside that folder only:
// a link in it is removed as a link, never followed.
void EmptyFolder(int fd, int depth)
{
    const int listing = ::dup(fd);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (::unlinkat(fd, name, 0) == 0 || (errno != EISDIR && errno != EPERM) || depth <= 0)
            continue;
        const int below = ::openat(fd, name, OpenFolder);
        if (below < 0)
            continue;
        EmptyFolder(below, depth - 1);
        ::close(below);
        ::unlinkat(fd, name, AT_REMOVEDIR);
    }
    ::closedir(dir);
}

// One entry of the temporary folder: removed only when it is a folder of this
// user's (not a link to one) holding a lock file of this user's that nobody
// holds. The lock stays taken while it goes.
void RemoveIfAbandoned(int temp, const char* name)
{
    const int folder = ::openat(temp, name, OpenFolder);
    if (folder < 0)
        return;
    struct stat info {};
    const int lock = ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) &&
                             info.st_uid == ::geteuid()
                         ? ::openat(folder, OwnerLock, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                         : -1;
    struct stat lockInfo {};
    if (lock >= 0 && ::fstat(lock, &lockInfo) == 0 && S_ISREG(lockInfo.st_mode) &&
        lockInfo.st_uid == ::geteuid() && ::flock(lock, LOCK_EX | LOCK_NB) == 0) {
        EmptyFolder(folder, RemoveDepth);
        // Only ever an empty folder goes: should the name have come to stand
        // for another meanwhile, that one stays.
        ::unlinkat(temp, name, AT_REMOVEDIR);
    }
    if (lock >= 0)
        ::close(lock);
    ::close(folder);
}

}  // namespace

void KeepToolkitSettingsForThisRun()
{
    // Removed with its contents when the process ends normally.
    static QTemporaryDir folder(QDir::tempPath() + QLatin1Char('/') +
                                QString::fromLocal8Bit(FolderPrefix()) + QStringLiteral("XXXXXX"));
    static bool done = false;
    if (done)
        return;
    done = true;
    if (folder.isValid())
        TakeOwnership(folder.path());
    // A folder that could not be made: a path nobody can create, so the
    // toolkit's writes fail quietly instead of reaching the config folder.
    const QString path = folder.isValid() ? folder.path() : QStringLiteral("/dev/null/none");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

void RemoveAbandonedToolkitFolders()
{
    const int temp = ::open(QFile::encodeName(QDir::tempPath()).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (temp < 0)
        return;
    const int listing = ::dup(temp);
    const std::string prefix = FolderPrefix();
    if (DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
                RemoveIfAbandoned(temp, entry->d_name);
        ::closedir(dir);
    } else if (listing >= 0) {
        ::close(listing);
    }
    ::close(temp);
}
