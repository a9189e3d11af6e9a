#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/process/ToolkitOnlyEnvironment.h"
#include "platform/process/WatchedChild.h"

namespace {

// Waits for the child's end as an event loop would: on its descriptor, or
// by looking again every poll interval where there is none.
bool WaitForEnd(WatchedChild& child, ChildEnd& end)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (child.EndDescriptor() >= 0) {
            pollfd fd{child.EndDescriptor(), POLLIN, 0};
            ::poll(&fd, 1, 1000);
        } else {
            std::this_thread::sleep_for(WatchedChild::PollInterval);
        }
        if (child.Ended(end))
            return true;
    }
    return false;
}

}  // namespace

// The child's end is seen without an event loop of the toolkit's: how it
// ended, what it said on standard error, and the environment as it was
// before the toolkit's own changes.
TEST(WatchedChild, TheEndItsErrorOutputAndTheOriginalEnvironmentReachTheWatcher)
{
    ::setenv("TEKRUM_WATCHED_CHILD_KEPT", "as-it-was", 1);
    SetForToolkitOnly("TEKRUM_WATCHED_CHILD_KEPT", "toolkit-only");
    ASSERT_STREQ(std::getenv("TEKRUM_WATCHED_CHILD_KEPT"), "toolkit-only");

    struct Row {
        const char* script;
        bool exited;
        int code;
        std::string errorOutput;
    };
    const Row rows[] = {
        {"echo \"$TEKRUM_WATCHED_CHILD_KEPT\" >&2; exit 3", true, 3, "as-it-was\n"},
        {"read line; echo \"[$line]\" >&2", true, 0, "[]\n"},
        {"kill -TERM $$", false, -1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.script);
        std::unique_ptr<WatchedChild> child = WatchedChild::Start({"sh", "-c", row.script});
        ASSERT_TRUE(child);
        ChildEnd end;
        ASSERT_TRUE(WaitForEnd(*child, end)) << "the child did not end";
        EXPECT_EQ(end.exited, row.exited);
        EXPECT_EQ(end.code, row.code);
        EXPECT_EQ(end.errorOutput, row.errorOutput);
    }
}

TEST(WatchedChild, AProgramThatCannotRunIsNoChild)
{
    errno = 0;
    EXPECT_FALSE(WatchedChild::Start({"tekrum-no-such-program-anywhere"}));
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_FALSE(WatchedChild::Start({}));
    EXPECT_EQ(errno, EINVAL);
}
