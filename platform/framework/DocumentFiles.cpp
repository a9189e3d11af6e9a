#include "platform/framework/DocumentFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No flag here makes an open wait: O_NONBLOCK spares a FIFO's or a device's
// wait for a peer, O_NOCTTY keeps a terminal from becoming ours.
// O_NOFOLLOW: a link at the name is never written through, whatever it
// points to (the name may have become one since the user chose it).
constexpr int WriteFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;

// How often a name that comes and goes under us is tried before giving up.
constexpr int CreateAttempts = 8;

int CloseAndReport(int fd, int error)
{
    // A close that fails after a successful open still left the file as it was.
    ::close(fd);
    return error;
}

// Nothing was written, but a file system that defers errors reports them here.
int CloseWritten(int fd)
{
    return ::close(fd) != 0 ? errno : 0;
}

// Empties the open file if it is a regular one; anything else takes no bytes
// and is left alone.
int EmptyThrough(int fd, const struct stat& info)
{
    if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0)
        return CloseAndReport(fd, errno);
    return CloseWritten(fd);
}

}  // namespace

int ProbeFileForReading(const std::string& path)
{
    if (path.empty())
        return ENOENT;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return CloseAndReport(fd, errno);
    // Linux opens a directory for reading without complaint.
    if (S_ISDIR(info.st_mode))
        return CloseAndReport(fd, EISDIR);
    return CloseAndReport(fd, 0);
}

int CreateEmptyFile(const std::string& path, const std::optional<FileIdentity>& agreed)
{
    if (path.empty())
        return ENOENT;
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        // A new file is made only where no name is: O_EXCL also refuses a
        // link, dangling or not, so nothing is created at its far end.
        int fd = ::open(path.c_str(), WriteFlags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0)
            return CloseWritten(fd);
        if (errno != EEXIST)
            return errno;
        fd = ::open(path.c_str(), WriteFlags);
        if (fd < 0) {
            // Gone between the two opens: look again.
            if (errno == ENOENT)
                continue;
            return errno;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            return CloseAndReport(fd, errno);
        const bool isAgreed = agreed && agreed->device == info.st_dev && agreed->inode == info.st_ino;
        if (S_ISREG(info.st_mode) && info.st_size > 0 && !isAgreed)
            return CloseAndReport(fd, EEXIST);
        return EmptyThrough(fd, info);
    }
    return ENOENT;
}

SaveTarget SaveOverEmptyFile(const std::string& path, int* error)
{
    *error = 0;
    if (path.empty())
        return SaveTarget::Missing;
    const int fd = ::open(path.c_str(), WriteFlags);
    if (fd < 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
        case ELOOP:
        case ENAMETOOLONG:
            return SaveTarget::Missing;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return SaveTarget::ReadOnly;
        default:
            // A directory, a FIFO without a reader: Save says why.
            *error = errno;
            return SaveTarget::Failed;
        }
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *error = CloseAndReport(fd, errno);
        return SaveTarget::Failed;
    }
    // The superuser may open anything for writing; a file without any write
    // bit is still one the user has marked read-only.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        ::close(fd);
        return SaveTarget::ReadOnly;
    }
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        ::close(fd);
        return SaveTarget::HasContent;
    }
    *error = EmptyThrough(fd, info);
    return *error == 0 ? SaveTarget::Saved : SaveTarget::Failed;
}
