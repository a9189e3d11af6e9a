#pragma once

// Which file a name stood for: what the user was asked about, told apart from
// whatever the name stands for a moment later. The save dialog records it and
// the document's save acts on it.

#include <sys/types.h>

#include <optional>
#include <string>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

// The regular file at the name itself (a link is not followed), if any.
std::optional<FileIdentity> RegularFileAt(const std::string& path);
