#include "platform/profile/ProfileFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ".<name>.save-XXXXXX": hidden, and named after the profile so that nobody
// takes it for a file of their own.
QByteArray NewFilePrefix(const QByteArray& name)
{
    return "." + name + ".save-";
}
constexpr int NewFileSuffixLength = 6;

ProfileFileStamp StampOf(const struct stat& info)
{
    ProfileFileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    stamp.changed = info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec;
    return stamp;
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

std::string Failure(const char* step, int error)
{
    return std::string(step) + ": " + std::strerror(error);
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    // The result of close itself: on some file systems a write error only
    // shows here.
    int Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 ? ::close(fd) : 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Only another holder is worth waiting for; a file system without locks has
// nothing to wait on.
bool LockUntil(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            return false;
        ::poll(nullptr, 0, 5);
    }
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ProfileFileStamp StampOfProfileFile(const QByteArray& path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return {};
    return StampOf(info);
}

ProfileFileContent ReadProfileFile(const QByteArray& path)
{
    ProfileFileContent content;
    Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0) {
        // A missing folder, or a file where a folder of the path belongs:
        // there is no profile yet.
        if (errno == ENOENT || errno == ENOTDIR)
            return content;
        content.state = ProfileFileContent::Unusable;
        content.reason = Failure("cannot open it", errno);
        return content;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        content.state = ProfileFileContent::Unusable;
        content.reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        return content;
    }
    content.stamp = StampOf(info);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            content.state = ProfileFileContent::Unusable;
            content.reason = Failure("cannot read it", errno);
            return content;
        }
        content.bytes.append(buffer, got);
    }
    content.state = ProfileFileContent::Read;
    return content;
}

ProfileFolderLock::ProfileFolderLock(const QByteArray& folder)
    : ProfileFolderLock(folder, std::chrono::steady_clock::now() + std::chrono::milliseconds(500))
{
}

ProfileFolderLock::ProfileFolderLock(const QByteArray& folder,
                                     std::chrono::steady_clock::time_point deadline)
    : m_fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd >= 0)
        m_held = LockUntil(m_fd, deadline);
}

ProfileFolderLock::~ProfileFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // releases the lock with it
}

ProfileFileLock::ProfileFileLock(const QByteArray& path,
                                 std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Opened as the profile is read: never waiting on a FIFO or a device.
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        struct stat locked {};
        if (::fstat(m_fd, &locked) != 0 || !S_ISREG(locked.st_mode) || !LockUntil(m_fd, deadline))
            break;
        struct stat there {};
        if (::stat(path.constData(), &there) == 0 && there.st_dev == locked.st_dev &&
            there.st_ino == locked.st_ino) {
            m_held = true;
            return;
        }
        // Replaced by the holder before it let go: the lock guards nothing now.
        ::close(m_fd);
        m_fd = -1;
        if (std::chrono::steady_clock::now() >= deadline)
            return;
    }
    ::close(m_fd);
    m_fd = -1;
}

ProfileFileLock::~ProfileFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// readAs: when given, replaces only that file, or creates one only where
// there is none, as it says.
ProfileReplaced Replace(const QByteArray& givenPath, const QByteArray& bytes,
                        const ProfileFileStamp* readAs, std::string& reason)
{
    QByteArray path = givenPath;
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // A profile the user linked elsewhere stays a link to the file it
        // names; that file is what gets replaced.
        char target[PATH_MAX];
        if (::realpath(path.constData(), target))
            path = target;
    }
    const QByteArray folder = FolderOf(path);
    const QByteArray name = NameOf(path);

    Descriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0) {
        reason = Failure("cannot open its folder", errno);
        return ProfileReplaced::Failed;
    }

    mode_t mode = NewFileMode();
    if (::fstatat(directory.Get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(info.st_mode)) {
            reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
            return ProfileReplaced::Failed;
        }
        // The user's say on whether the profile may change is its own
        // permission, not only the folder's.
        const int check = ::openat(directory.Get(), name.constData(),
                                   O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
        if (check < 0) {
            reason = Failure("cannot change it", errno);
            return ProfileReplaced::Failed;
        }
        ::close(check);
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        reason = Failure("cannot look at it", errno);
        return ProfileReplaced::Failed;
    }

    QByteArray temporary = folder + "/" + NewFilePrefix(name) + QByteArray(NewFileSuffixLength, 'X');
    // Created anew (O_EXCL): whatever stands at the name is never followed.
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) {
        reason = Failure("cannot create a new file beside it", errno);
        return ProfileReplaced::Failed;
    }
    const QByteArray temporaryName = NameOf(temporary);
    const auto discard = [&](const char* step) {
        const int error = errno;
        file.Close();
        ::unlinkat(directory.Get(), temporaryName.constData(), 0);
        reason = Failure(step, error);
        return ProfileReplaced::Failed;
    };
    const auto changedMeanwhile = [&] {
        file.Close();
        ::unlinkat(directory.Get(), temporaryName.constData(), 0);
        reason = "another program changed it meanwhile";
        return ProfileReplaced::ChangedMeanwhile;
    };
    if (::fchmod(file.Get(), mode) != 0)
        return discard("cannot set the new file's permissions");
    if (!WriteAll(file.Get(), bytes))
        return discard("cannot write the new file");
    if (::fsync(file.Get()) != 0)
        return discard("cannot sync the new file");
    if (file.Close() != 0)
        return discard("cannot close the new file");
    if (readAs && !readAs->exists) {
        // Created only where there is still nothing: another instance's
        // first profile is never replaced by one that did not read it.
        if (::renameat2(directory.Get(), temporaryName.constData(), directory.Get(),
                        name.constData(), RENAME_NOREPLACE) == 0) {
            ::fsync(directory.Get());
            return ProfileReplaced::Done;
        }
        if (errno == EEXIST)
            return changedMeanwhile();
        // A file system that cannot say: the check below, as for a file.
        if (errno != EINVAL && errno != ENOSYS)
            return discard("cannot put the new file in its place");
    }
    if (readAs) {
        struct stat there {};
        const bool exists =
            ::fstatat(directory.Get(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists != readAs->exists || (exists && StampOf(there) != *readAs))
            return changedMeanwhile();
    }
    if (::renameat(directory.Get(), temporaryName.constData(), directory.Get(), name.constData()) != 0)
        return discard("cannot put the new file in its place");
    // The new name is in place either way; a failed sync of the folder only
    // means it may not have reached the disk yet.
    ::fsync(directory.Get());
    return ProfileReplaced::Done;
}

}  // namespace

bool ReplaceProfileFile(const QByteArray& path, const QByteArray& bytes, std::string& reason)
{
    return Replace(path, bytes, nullptr, reason) == ProfileReplaced::Done;
}

ProfileReplaced ReplaceProfileFile(const QByteArray& path, const QByteArray& bytes,
                                   const ProfileFileStamp& readAs, std::string& reason)
{
    return Replace(path, bytes, &readAs, reason);
}

void RemoveLeftoverProfileFiles(const QByteArray& path)
{
    const QByteArray prefix = NewFilePrefix(NameOf(path));
    const int fd = ::open(FolderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* const folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray entryName(entry->d_name);
        if (!entryName.startsWith(prefix) || entryName.size() != prefix.size() + NewFileSuffixLength)
            continue;
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(folder);
}
