#pragma once

// A program the layer starts on the program's behalf: started without a
// shell, with a clean start, and reaped when it ends (never left a zombie).
// Nothing waits for it: whoever runs the event loop looks at it when its
// descriptor says it has ended (platform/shell/ChildWatch.h).

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct ChildEnd {
    bool exited = false;  // ended by exit(), not by a signal
    int code = -1;        // its exit code when it exited
    // What it wrote on standard error until it ended (the first
    // ChildErrorOutputLimit bytes).
    std::string errorOutput{};
};

inline constexpr std::size_t ChildErrorOutputLimit = 8192;

class WatchedChild {
public:
    // Starts argv[0], looked up on PATH, with argv, standard input from
    // /dev/null, the environment as it was before the toolkit's changes, and
    // a session of its own (it may outlive the program, as a browser it opens
    // would). Its standard error goes to a buffer of ChildErrorOutputLimit
    // bytes, not to the program's: what it says is the caller's to show or
    // not. Whatever it leaves running writes there too, and once the buffer is
    // full such writes fail (a signal never comes of it); where no buffer can
    // be had, the program's standard error is the child's. nullptr, with errno
    // set, when the program cannot be started.
    static std::unique_ptr<WatchedChild> Start(const std::vector<std::string>& argv);

    // A child still running is left to run on, no longer watched: whoever
    // inherits it reaps it.
    ~WatchedChild();
    WatchedChild(const WatchedChild&) = delete;
    WatchedChild& operator=(const WatchedChild&) = delete;

    // Becomes readable when the child has ended. -1 where the kernel has no
    // process descriptors: then look every PollInterval.
    int EndDescriptor() const { return m_endFd; }
    static constexpr std::chrono::milliseconds PollInterval{200};

    // Whether the child has ended; when it has, it is reaped and end says
    // how. Call no more after it gave true.
    bool Ended(ChildEnd& end);

private:
    WatchedChild(pid_t pid, int errorOutput);

    pid_t m_pid = -1;
    int m_errorOutput = -1;
    int m_endFd = -1;
};
