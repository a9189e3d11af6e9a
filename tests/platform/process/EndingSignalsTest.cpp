#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>

#include "platform/process/EndingSignals.h"

namespace {

bool Readable(int fd, int ms)
{
    pollfd look{fd, POLLIN, 0};
    return ::poll(&look, 1, ms) == 1 && (look.revents & POLLIN);
}

}  // namespace

// An ending signal becomes input on the descriptor, which the loop then
// empties; a signal ignored by whoever started the program (nohup) stays
// ignored.
TEST(EndingSignals, ASignalIsToldOnTheDescriptorAndAnIgnoredOneStaysIgnored)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, nullptr), 0);

    const int fd = CatchEndingSignals();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(CatchEndingSignals(), fd);
    EXPECT_FALSE(Readable(fd, 0));

    struct sigaction hup {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &hup), 0);
    EXPECT_EQ(hup.sa_handler, SIG_IGN);
    struct sigaction term {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &term), 0);
    EXPECT_NE(term.sa_handler, SIG_DFL);

    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(Readable(fd, 60'000));
    TakeEndingRequest(fd);
    EXPECT_FALSE(Readable(fd, 0));
    ::signal(SIGHUP, SIG_DFL);
}
