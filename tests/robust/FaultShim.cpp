// Loaded into the real program with LD_PRELOAD: makes the nth write, sync or
// rename that touches a file under one folder fail with an error, kills the
// process just before it, or holds it up for a minute, as a full disk, a
// failing disk, a power cut or a disk that no longer answers would.
// Everything else passes through untouched.
//
// TEKRUM_FAULT_FOLDER  the folder whose files count (its own path included)
// TEKRUM_FAULT_CALL    write, fsync (fsync and fdatasync) or rename
// TEKRUM_FAULT_NTH     which of those calls fails, from 1
// TEKRUM_FAULT_ACTION  ENOSPC, EIO, kill, or stall (60 s, then the call goes on)
// TEKRUM_FAULT_MARK    a file created when the fault is made, so that the
//                      test knows the nth call happened
//
// Apart from those, as a slow disk or a file system that cannot hold a mode:
// TEKRUM_SLOW_CALL     fsync (fsync and fdatasync) or rename: every such call
//                      under the folder waits TEKRUM_SLOW_MS milliseconds first
// TEKRUM_FIXED_MODE    an octal mode: fchmod of a file under the folder gives
//                      the file that mode, whatever was asked, and fails with
//                      EPERM, as vfat does with the mode its mount fixes

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

int counted = 0;

int InFolder(const char* path)
{
    const char* folder = getenv("TEKRUM_FAULT_FOLDER");
    if (!folder || !*folder || !path)
        return 0;
    const size_t length = strlen(folder);
    return strncmp(path, folder, length) == 0 && (path[length] == '/' || path[length] == '\0');
}

int FdInFolder(int fd)
{
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t got = readlink(link, path, sizeof path - 1);
    if (got <= 0)
        return 0;
    path[got] = '\0';
    return InFolder(path);
}

int AtInFolder(int dirfd, const char* path)
{
    if (!path)
        return 0;
    if (path[0] == '/')
        return InFolder(path);
    if (dirfd != AT_FDCWD)
        return FdInFolder(dirfd);
    char cwd[4096];
    const ssize_t got = readlink("/proc/self/cwd", cwd, sizeof cwd - 1);
    if (got <= 0)
        return 0;
    cwd[got] = '\0';
    return InFolder(cwd);
}

// 0: go on; otherwise the error to fail with. Kills the process itself.
int Fault(const char* call)
{
    const char* wanted = getenv("TEKRUM_FAULT_CALL");
    const char* nth = getenv("TEKRUM_FAULT_NTH");
    if (!wanted || !nth || strcmp(wanted, call) != 0)
        return 0;
    if (++counted != atoi(nth))
        return 0;
    const char* mark = getenv("TEKRUM_FAULT_MARK");
    if (mark) {
        const int fd = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
    }
    const char* action = getenv("TEKRUM_FAULT_ACTION");
    if (action && strcmp(action, "kill") == 0)
        kill(getpid(), SIGKILL);
    if (action && strcmp(action, "stall") == 0) {
        // Signals are handled meanwhile, as in a call that waits on a disk.
        struct timespec left = {60, 0};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
        return 0;
    }
    return action && strcmp(action, "EIO") == 0 ? EIO : ENOSPC;
}

void SlowDown(const char* call)
{
    const char* wanted = getenv("TEKRUM_SLOW_CALL");
    const char* ms = getenv("TEKRUM_SLOW_MS");
    if (!wanted || !ms || strcmp(wanted, call) != 0)
        return;
    const long delay = atol(ms);
    struct timespec left = {delay / 1000, (delay % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

template <typename Function>
Function* Next(Function*, const char* name)
{
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

#define NEXT(name) (Next(&::name, #name))

extern "C" {

ssize_t write(int fd, const void* buffer, size_t size)
{
    if (FdInFolder(fd)) {
        const int error = Fault("write");
        if (error) {
            errno = error;
            return -1;
        }
    }
    return NEXT(write)(fd, buffer, size);
}

int fsync(int fd)
{
    if (FdInFolder(fd)) {
        SlowDown("fsync");
        const int error = Fault("fsync");
        if (error) {
            errno = error;
            return -1;
        }
    }
    return NEXT(fsync)(fd);
}

int fdatasync(int fd)
{
    if (FdInFolder(fd)) {
        SlowDown("fsync");
        const int error = Fault("fsync");
        if (error) {
            errno = error;
            return -1;
        }
    }
    return NEXT(fdatasync)(fd);
}

int rename(const char* from, const char* to) noexcept
{
    if (AtInFolder(AT_FDCWD, to)) {
        SlowDown("rename");
        const int error = Fault("rename");
        if (error) {
            errno = error;
            return -1;
        }
    }
    return NEXT(rename)(from, to);
}

int renameat(int fromFd, const char* from, int toFd, const char* to) noexcept
{
    if (AtInFolder(toFd, to)) {
        SlowDown("rename");
        const int error = Fault("rename");
        if (error) {
            errno = error;
            return -1;
        }
    }
    return NEXT(renameat)(fromFd, from, toFd, to);
}

int renameat2(int fromFd, const char* from, int toFd, const char* to, unsigned int flags) noexcept
{
    if (AtInFolder(toFd, to)) {
        SlowDown("rename");
        const int error = Fault("rename");
        if (error) {
            errno = error;
            return -1;
        }
    }
    return NEXT(renameat2)(fromFd, from, toFd, to, flags);
}

int fchmod(int fd, mode_t mode) noexcept
{
    const char* fixed = getenv("TEKRUM_FIXED_MODE");
    if (fixed && *fixed && FdInFolder(fd)) {
        NEXT(fchmod)(fd, static_cast<mode_t>(strtol(fixed, nullptr, 8)));
        errno = EPERM;
        return -1;
    }
    return NEXT(fchmod)(fd, mode);
}

}  // extern "C"
