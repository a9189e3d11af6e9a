/*
 * Identifies a regular file by device and inode; a symbolic link yields nothing, even when its
 * target is regular.
 */
#include "platform/base/FileIdentity.h"

#include <sys/stat.h>

std::optional<FileIdentity> RegularFileAt(const std::string& path)
{
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}
