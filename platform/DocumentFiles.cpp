#include "platform/DocumentFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int CloseAndReport(int fd, int error)
{
    // A close that fails after a successful open still left the file as it was.
    ::close(fd);
    return error;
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

int CreateEmptyFile(const std::string& path)
{
    if (path.empty())
        return ENOENT;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    // Nothing was written, but a file system that defers errors reports them here.
    if (::close(fd) != 0)
        return errno;
    return 0;
}

SaveTarget InspectSaveTarget(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return SaveTarget::Missing;
    // The superuser may write anything; a file without any write bit is still
    // one the user has marked read-only.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
        return SaveTarget::ReadOnly;
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        return SaveTarget::HasContent;
    return SaveTarget::Writable;
}
