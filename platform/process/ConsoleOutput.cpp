#include "platform/process/ConsoleOutput.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How start-up left each of the three descriptors.
enum class Kind {
    Unknown,      // as the program started with it: may block
    Own,          // a non-blocking open of this process's own
    Socket,       // cannot be opened again by name: written with MSG_DONTWAIT
    NeverBlocks,  // a file
};
Kind g_kind[3] = {};

// A new open of the same pipe or terminal: its own file status flags, so
// O_NONBLOCK is this process's alone and not its parent's shell's.
int OpenAgain(int fd)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::open(self.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// A terminal of another user's (the one su was run on) refuses an open by
// its name; as the controlling terminal it opens all the same.
int OpenAsControllingTerminal(const struct stat& info)
{
    if (!S_ISCHR(info.st_mode))
        return -1;
    const int tty = ::open("/dev/tty", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return -1;
    struct stat opened {};
    if (::fstat(tty, &opened) != 0 || opened.st_rdev != info.st_rdev) {
        ::close(tty);
        return -1;
    }
    return tty;
}

void MakeNonBlocking(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return;
    if (S_ISSOCK(info.st_mode)) {
        g_kind[fd] = Kind::Socket;
        return;
    }
    if (S_ISREG(info.st_mode)) {
        g_kind[fd] = Kind::NeverBlocks;
        return;
    }
    if (!S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode))
        return;
    int fresh = OpenAgain(fd);
    if (fresh < 0)
        fresh = OpenAsControllingTerminal(info);
    // Otherwise (a pipe without a reader, a terminal that cannot be had)
    // the descriptor stays as it came; its writes only go where there is room.
    if (fresh < 0)
        return;
    ::dup3(fresh, fd, 0);
    ::close(fresh);
    g_kind[fd] = Kind::Own;
}

// Whether a descriptor that may block takes a write now. Room for less than
// the whole text still lets a write wait: messages are short, and terminals
// and pipes that have room at all have room for a line.
bool RoomNow(int fd)
{
    struct pollfd room {fd, POLLOUT, 0};
    for (;;) {
        const int ready = ::poll(&room, 1, 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            errno = EAGAIN;
        return ready > 0 && (room.revents & POLLOUT);
    }
}

bool WriteOnce(int fd, std::string_view text)
{
    if (g_kind[fd] == Kind::Unknown && !RoomNow(fd))
        return false;
    for (;;) {
        const ssize_t written =
            g_kind[fd] == Kind::Socket
                ? ::send(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                : ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Full (EAGAIN), closed or failing: dropped. Less than all was cut
        // by a full pipe, and the rest would only be cut again.
        return written >= 0 && static_cast<std::size_t>(written) == text.size();
    }
}

}  // namespace

void KeepStandardStreamsFromBlocking()
{
    // Whatever stdio holds from before goes out first, the old way.
    std::fflush(stdout);
    std::fflush(stderr);
    MakeNonBlocking(STDOUT_FILENO);
    MakeNonBlocking(STDERR_FILENO);
}

bool WriteToStandardError(std::string_view text) { return WriteOnce(STDERR_FILENO, text); }

bool WriteToStandardOutput(std::string_view text) { return WriteOnce(STDOUT_FILENO, text); }

bool WriteWholeToStandardOutput(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = g_kind[STDOUT_FILENO] == Kind::Socket
                                    ? ::send(STDOUT_FILENO, text.data(), text.size(), MSG_NOSIGNAL)
                                    : ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            struct pollfd room {STDOUT_FILENO, POLLOUT, 0};
            if (::poll(&room, 1, -1) < 0 && errno != EINTR)
                return false;
            continue;
        }
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
