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

// How long a write waits for its turn: as long as whoever holds the lock
// keeps storing (the profile is replaced at least once every `stall`), up to
// the deadline; a holder that stores nothing for `stall` is stuck, and the
// wait ends. One wait serves the locks of a write, one after the other, and
// its rounds: what counts is the time since the profile last changed.
class ProfileWait {
public:
    ProfileWait(const QByteArray& profile, std::chrono::steady_clock::time_point deadline,
                std::chrono::milliseconds stall);
    // Whether to go on waiting, now.
    bool GoOn();
    std::chrono::steady_clock::time_point Deadline() const { return m_deadline; }

private:
    QByteArray m_profile;
    std::chrono::steady_clock::time_point m_deadline;
    std::chrono::milliseconds m_stall;
    std::chrono::steady_clock::time_point m_stuckAt;
    ProfileFileStamp m_seen;
};

// Keeps other instances of the program from replacing the profile while this
// one reads, merges and replaces it. The lock is taken on the folder itself
// (no file of its own, nothing a stale name could block) and waited for as
// `wait` says (half a second at most unless told).
class ProfileFolderLock {
public:
    explicit ProfileFolderLock(const QByteArray& folder);
    ProfileFolderLock(const QByteArray& folder, ProfileWait& wait);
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
// link, as it is read), waited for as `wait` says. A file
// replaced while it was waited for is let go and the new one locked, so a
// held lock is on the profile that is there. Nothing is locked when there is
// no profile yet.
class ProfileFileLock {
public:
    ProfileFileLock(const QByteArray& path, ProfileWait& wait);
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
// replaced. An existing one is locked for the check and the rename (a record
// lock on that very file, apart from the locks of the folder and the profile
// that other programs may hold): each writer of the program replaces a
// version only while it holds that version's lock and has found it still in
// place and unchanged, so no two replace the same version, with or without
// the other locks. The lock is waited for until `deadline`; a file system
// without record locks gets the check alone. The folder is not synced: the
// caller does that with SyncProfileFolder once it has let its locks go.
// `notice` tells, in a few words, when the new file has wider permissions
// than the old one (or than a new file would) because the file system could
// not set them.
ProfileReplaced ReplaceProfileFile(const QByteArray& path, const QByteArray& bytes,
                                   const ProfileFileStamp& readAs,
                                   std::chrono::steady_clock::time_point deadline,
                                   std::string& reason, std::string& notice);

// Syncs the folder the profile's file is in (its link's target's), so that
// the rename reaches the disk.
void SyncProfileFolder(const QByteArray& path);

// Removes what a write of the program killed half-way left beside `path`,
// and beside the file it links to when it is a link (where its writes go):
// only regular files of this user named as the program names its own new
// files. A link of that name is never followed nor removed. Call it only
// while holding the folder's lock, when no other instance is writing.
void RemoveLeftoverProfileFiles(const QByteArray& path);
