#pragma once

// The profile file on disk: read as it stands, and replaced in one step by a
// complete new file, so that whatever happens during a write (a full disk, an
// I/O error, the process killed) the file is the old one or the new one.

#include <sys/types.h>

#include <chrono>
#include <string>

#include <QByteArray>

// What identifies one version of a file: a replaced file is a new inode.
struct ProfileFileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0;  // nanoseconds
    long long changed = 0;

    bool operator==(const ProfileFileStamp&) const = default;
};

ProfileFileStamp StampOfProfileFile(const QByteArray& path);

struct ProfileFileContent {
    enum State { Missing, Read, Unusable };
    State state = Missing;
    QByteArray bytes{};
    ProfileFileStamp stamp{};
    std::string reason{};  // why it is Unusable
};

// Never waits: a FIFO, a folder or a device where the file belongs is
// Unusable, not read.
ProfileFileContent ReadProfileFile(const QByteArray& path);

// Keeps other instances of the program from replacing the profile while this
// one reads, merges and replaces it. The lock is taken on the folder itself
// (no file of its own, nothing a stale name could block) and waited for until
// the deadline at most (half a second from now unless told).
class ProfileFolderLock {
public:
    explicit ProfileFolderLock(const QByteArray& folder);
    ProfileFolderLock(const QByteArray& folder, std::chrono::steady_clock::time_point deadline);
    ~ProfileFolderLock();
    ProfileFolderLock(const ProfileFolderLock&) = delete;
    ProfileFolderLock& operator=(const ProfileFolderLock&) = delete;

    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// The second lock, for when something else than the program holds the
// folder's: the profile file itself, as it stands at the path (through a
// link, as it is read), waited for until the deadline at most. A file
// replaced while it was waited for is let go and the new one locked, so a
// held lock is on the profile that is there. Nothing is locked when there is
// no profile yet.
class ProfileFileLock {
public:
    ProfileFileLock(const QByteArray& path, std::chrono::steady_clock::time_point deadline);
    ~ProfileFileLock();
    ProfileFileLock(const ProfileFileLock&) = delete;
    ProfileFileLock& operator=(const ProfileFileLock&) = delete;

    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

enum class ProfileReplaced { Done, Failed, ChangedMeanwhile };

// Writes `bytes` to a new file beside `path`, syncs it, and renames it over
// `path`; a profile that is a link has the link's target replaced. The old
// file is only ever replaced by a complete one: on any failure it stays as it
// was, the new file is removed, and `reason` tells why in a few words. A file
// in place that is not a regular file, or that the user may not change, is
// not replaced.
bool ReplaceProfileFile(const QByteArray& path, const QByteArray& bytes, std::string& reason);
// The same, but only over the very file that `readAs` describes (when that
// says there was none, only where there is still none): ChangedMeanwhile, with
// nothing replaced, when another writer got there first, so that what it
// wrote can be read and merged. A missing file is only ever created, never
// replaced; an existing one is compared just before the rename, so without
// any lock a write of another's can still be lost only when it lands in that
// moment between the check and the rename.
ProfileReplaced ReplaceProfileFile(const QByteArray& path, const QByteArray& bytes,
                                   const ProfileFileStamp& readAs, std::string& reason);

// Removes what a write of the program killed half-way left beside `path`:
// only regular files of this user named as the program names its own new
// files. A link of that name is never followed nor removed. Call it only
// while holding the folder's lock, when no other instance is writing.
void RemoveLeftoverProfileFiles(const QByteArray& path);
