/*
 * A child process makes the blocking round trip and writes one byte to a pipe, while the parent
 * polls the other end until the deadline. The result stays Silent unless the pipe says otherwise.
 * Once started, the child is killed and reaped whatever the outcome.
 */
#include "platform/startup/WaylandProbe.h"

#include "platform/process/ChildLook.h"

#include <wayland-client-core.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char Answered = 'W';
constexpr char Absent = 'N';

[[noreturn]] void Look(int fd)
{
    // Stays so too when the connection succeeds but the round trip fails.
    char answer = Absent;
    if (wl_display* display = wl_display_connect(nullptr)) {
        // Waits here until the compositor answers, or the parent kills us.
        if (wl_display_roundtrip(display) >= 0)
            answer = Answered;
        wl_display_disconnect(display);
    }
    [[maybe_unused]] const ssize_t n = ::write(fd, &answer, 1);
    ::_exit(0);
}

}  // namespace

WaylandDisplay LookAtWaylandDisplay(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return WaylandDisplay::Unknown;
    // Called before the toolkit starts, while the process has one thread.
    const pid_t pid = StartChildLook(fds, Look);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return WaylandDisplay::Unknown;
    }
    WaylandDisplay result = WaylandDisplay::Silent;
    for (;;) {
        // Taken anew each round, so interrupted calls do not lengthen the wait; 0.9 ms left
        // truncates to 0 and ends it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd watch{fds[0], POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char answer = 0;
        const ssize_t n = ::read(fds[0], &answer, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // A child that dies without writing gives n == 0, but only because the parent closed its
        // own write end above.
        if (n == 1)
            result = answer == Answered ? WaylandDisplay::Answered : WaylandDisplay::Absent;
        else
            result = WaylandDisplay::Unknown;  // ended without a word: a crash in the look
        break;
    }
    ::close(fds[0]);
    ::kill(pid, SIGKILL);
    // Reaps the child, which would otherwise stay a zombie while this process runs.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return result;
}
