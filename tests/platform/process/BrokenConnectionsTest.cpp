#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/process/BrokenConnections.h"

namespace {

// Runs body in a child process of its own and returns how that ended, so
// that a signal that kills it leaves this test standing.
int InChild(void (*body)())
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace

// Guards the run's files against a display that dies while a race tick is
// being sent: the write to the closed connection must fail, not end the
// program by SIGPIPE before the exit that writes the profile.
TEST(BrokenConnections, AWriteWhoseReaderHasGoneFailsWithEpipe)
{
    const int status = InChild([] {
        TakeBrokenConnectionsAsErrors();
        int ends[2];
        if (::pipe(ends) != 0)
            ::_exit(2);
        ::close(ends[0]);
        const char byte = 0;
        ::_exit(::write(ends[1], &byte, 1) < 0 && errno == EPIPE ? 0 : 3);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A program started from the program (the desktop's opener) gets SIGPIPE's
// default, as it would from a shell: a pipeline of its own ends as usual.
TEST(BrokenConnections, AProgramItStartsGetsTheDefaultBack)
{
    const int status = InChild([] {
        TakeBrokenConnectionsAsErrors();
        ::execl("/bin/sh", "sh", "-c", "kill -PIPE $$; exit 4", static_cast<char*>(nullptr));
        ::_exit(5);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}
