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
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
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
bool LockWhile(int fd, ProfileWait& wait)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if ((errno != EWOULDBLOCK && errno != EINTR) || !wait.GoOn())
            return false;
        ::poll(nullptr, 0, 5);
    }
}

enum class VersionLock { Held, HeldByAnother, NotToBeHad };

// A record lock on the whole of the open file: it belongs to this open file
// and goes with it, and it is of another kind than the whole-file locks that
// programs such as flock(1) take, so those do not keep it from us.
VersionLock LockVersion(int fd, std::chrono::steady_clock::time_point deadline)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return VersionLock::Held;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EACCES)
            return VersionLock::NotToBeHad;
        // Where whole-file locks are record locks underneath (NFS), the
        // profile's own lock of this very process shows here: that is ours.
        struct flock holder = lock;
        if (::fcntl(fd, F_OFD_GETLK, &holder) == 0 && holder.l_type != F_UNLCK &&
            holder.l_pid == ::getpid())
            return VersionLock::Held;
        if (std::chrono::steady_clock::now() >= deadline)
            return VersionLock::HeldByAnother;
        ::poll(nullptr, 0, 2);
    }
}

// The file a profile that is a link names, where its writes go; the path
// itself otherwise.
QByteArray WrittenPath(const QByteArray& path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char target[PATH_MAX];
        if (::realpath(path.constData(), target))
            return target;
    }
    return path;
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

ProfileWait::ProfileWait(const QByteArray& profile, std::chrono::steady_clock::time_point deadline,
                         std::chrono::milliseconds stall)
    : m_profile(profile),
      m_deadline(deadline),
      m_stall(stall),
      m_stuckAt(std::chrono::steady_clock::now() + stall),
      m_seen(StampOfProfileFile(profile))
{
}

bool ProfileWait::GoOn()
{
    const auto now = std::chrono::steady_clock::now();
    if (now >= m_deadline)
        return false;
    const ProfileFileStamp stamp = StampOfProfileFile(m_profile);
    if (stamp != m_seen) {
        m_seen = stamp;
        m_stuckAt = now + m_stall;
    }
    return now < m_stuckAt;
}

ProfileFolderLock::ProfileFolderLock(const QByteArray& folder)
    : m_fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    constexpr std::chrono::milliseconds halfASecond{500};
    ProfileWait wait(folder, std::chrono::steady_clock::now() + halfASecond, halfASecond);
    if (m_fd >= 0)
        m_held = LockWhile(m_fd, wait);
}

ProfileFolderLock::ProfileFolderLock(const QByteArray& folder, ProfileWait& wait)
    : m_fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd >= 0)
        m_held = LockWhile(m_fd, wait);
}

ProfileFolderLock::~ProfileFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // releases the lock with it
}

ProfileFileLock::ProfileFileLock(const QByteArray& path, ProfileWait& wait)
{
    for (;;) {
        // Opened as the profile is read: never waiting on a FIFO or a device.
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        struct stat locked {};
        if (::fstat(m_fd, &locked) != 0 || !S_ISREG(locked.st_mode) || !LockWhile(m_fd, wait))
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
        if (!wait.GoOn())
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

struct ReplaceAs {
    const ProfileFileStamp* readAs = nullptr;  // replaces only that file, or creates one only
                                               // where there is none, as it says
    std::chrono::steady_clock::time_point deadline{};  // for the version's lock
    bool syncFolder = true;
    std::string* notice = nullptr;
};

ProfileReplaced Replace(const QByteArray& givenPath, const QByteArray& bytes, const ReplaceAs& as,
                        std::string& reason)
{
    const ProfileFileStamp* const readAs = as.readAs;
    // A profile the user linked elsewhere stays a link to the file it names;
    // that file is what gets replaced.
    const QByteArray path = WrittenPath(givenPath);
    const QByteArray folder = FolderOf(path);
    const QByteArray name = NameOf(path);

    Descriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0) {
        reason = Failure("cannot open its folder", errno);
        return ProfileReplaced::Failed;
    }
    const auto changedBeforehand = [&] {
        reason = "another program changed it meanwhile";
        return ProfileReplaced::ChangedMeanwhile;
    };

    mode_t mode = NewFileMode();
    // The file in place, open for as long as this write may replace it: the
    // version its lock is taken on.
    Descriptor current;
    struct stat info {};
    if (::fstatat(directory.Get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(info.st_mode)) {
            reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
            return ProfileReplaced::Failed;
        }
        // The user's say on whether the profile may change is its own
        // permission, not only the folder's.
        current.Reset(::openat(directory.Get(), name.constData(),
                               O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
        if (current.Get() < 0) {
            reason = Failure("cannot change it", errno);
            return ProfileReplaced::Failed;
        }
        if (::fstat(current.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            reason = "it is not a regular file";
            return ProfileReplaced::Failed;
        }
        // Another file than the one read, already: nothing to write for.
        if (readAs && StampOf(info) != *readAs)
            return changedBeforehand();
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        reason = Failure("cannot look at it", errno);
        return ProfileReplaced::Failed;
    } else if (readAs && readAs->exists) {
        return changedBeforehand();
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
        return changedBeforehand();
    };
    if (::fchmod(file.Get(), mode) != 0) {
        // A file system that keeps no modes of its own (vfat gives each file
        // the one its mount says) still gets the profile, with the mode it
        // can have; the user hears of it when that lets more people in.
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
            return discard("cannot set the new file's permissions");
        struct stat made {};
        if (::fstat(file.Get(), &made) != 0)
            return discard("cannot look at the new file");
        if ((made.st_mode & 0777 & ~mode) != 0 && as.notice) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "its file system gives it the permissions %04o, not %04o",
                          static_cast<unsigned>(made.st_mode & 07777), static_cast<unsigned>(mode));
            *as.notice = text;
        }
    }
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
            if (as.syncFolder)
                ::fsync(directory.Get());
            return ProfileReplaced::Done;
        }
        if (errno == EEXIST)
            return changedMeanwhile();
        // A file system that cannot say: the check below, as for a file.
        if (errno != EINVAL && errno != ENOSYS)
            return discard("cannot put the new file in its place");
    }
    if (readAs && current.Get() >= 0) {
        // No other writer of the program replaces this version while its
        // lock is held here; one that held it just now has replaced it, or
        // found it replaced.
        if (LockVersion(current.Get(), as.deadline) == VersionLock::HeldByAnother)
            return changedMeanwhile();
    }
    if (readAs) {
        // The very file that was read, unchanged, is still the one in place:
        // the same file (not only one of that name) with the same size and
        // times, on the descriptor whose lock is held.
        struct stat there {};
        const bool exists =
            ::fstatat(directory.Get(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists != readAs->exists)
            return changedMeanwhile();
        if (exists) {
            struct stat held {};
            if (current.Get() < 0 || ::fstat(current.Get(), &held) != 0 ||
                there.st_dev != held.st_dev || there.st_ino != held.st_ino ||
                StampOf(held) != *readAs)
                return changedMeanwhile();
        }
    }
    if (::renameat(directory.Get(), temporaryName.constData(), directory.Get(), name.constData()) != 0) {
        // Removed by the clean-up of another that took this one for a
        // leftover: written again from the start.
        if (readAs && errno == ENOENT)
            return changedMeanwhile();
        return discard("cannot put the new file in its place");
    }
    current.Close();  // the version's lock goes with it
    // The new name is in place either way; a failed sync of the folder only
    // means it may not have reached the disk yet.
    if (as.syncFolder)
        ::fsync(directory.Get());
    return ProfileReplaced::Done;
}

void RemoveLeftoversIn(const QByteArray& folderPath, const QByteArray& name)
{
    const QByteArray prefix = NewFilePrefix(name);
    const int fd = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

}  // namespace

bool ReplaceProfileFile(const QByteArray& path, const QByteArray& bytes, std::string& reason)
{
    return Replace(path, bytes, ReplaceAs{}, reason) == ProfileReplaced::Done;
}

ProfileReplaced ReplaceProfileFile(const QByteArray& path, const QByteArray& bytes,
                                   const ProfileFileStamp& readAs,
                                   std::chrono::steady_clock::time_point deadline,
                                   std::string& reason, std::string& notice)
{
    ReplaceAs as;
    as.readAs = &readAs;
    as.deadline = deadline;
    as.syncFolder = false;
    as.notice = &notice;
    return Replace(path, bytes, as, reason);
}

void SyncProfileFolder(const QByteArray& path)
{
    const int folder =
        ::open(FolderOf(WrittenPath(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

void RemoveLeftoverProfileFiles(const QByteArray& path)
{
    RemoveLeftoversIn(FolderOf(path), NameOf(path));
    // A profile that is a link has its new files made beside its target.
    const QByteArray written = WrittenPath(path);
    if (written != path)
        RemoveLeftoversIn(FolderOf(written), NameOf(written));
}
