#include "platform/process/ChildLook.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The child ends itself a little after the parent stops waiting, should the
// parent be gone before it could kill it.
constexpr unsigned ChildLifeSeconds = 10;

}  // namespace

pid_t StartChildLook(int fds[2], void (*look)(int))
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::alarm(ChildLifeSeconds);
        // Nothing the libraries might print reaches the user's terminal; what
        // the client library says of a failure, the toolkit says again.
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        look(fds[1]);
        ::_exit(0);
    }
    return pid;
}
