#include "platform/desktop/ConsoleOutput.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sockets cannot be opened again by name; their writes are made with
// MSG_DONTWAIT instead.
bool g_socket[3] = {};

void MakeNonBlocking(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return;
    if (S_ISSOCK(info.st_mode)) {
        g_socket[fd] = true;
        return;
    }
    if (!S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode))
        return;
    // A new open of the same pipe or terminal: its own file status flags,
    // so O_NONBLOCK is this process's alone and not its parent's shell's.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int fresh = ::open(self.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fresh < 0)
        return;  // a pipe without a reader: its writes fail at once anyway
    ::dup3(fresh, fd, 0);
    ::close(fresh);
}

bool WriteOnce(int fd, std::string_view text)
{
    for (;;) {
        const ssize_t written =
            g_socket[fd] ? ::send(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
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
