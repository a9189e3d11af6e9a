#pragma once

// A guard for tests of code that must not wait on a FIFO: if the call has not
// returned within a few seconds, the guard opens the FIFO's other end, which
// releases an open that waits for it, and the test fails instead of hanging.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

// Runs call(); true when it returned without the guard having to step in.
template <typename Call>
bool ReturnsWithoutWaitingOnFifo(const std::string& fifo, int otherEndFlags, Call call)
{
    std::mutex mutex;
    std::condition_variable done;
    bool returned = false;
    std::atomic<bool> released{false};
    std::thread guard([&] {
        std::unique_lock lock(mutex);
        if (!done.wait_for(lock, std::chrono::seconds(5), [&] { return returned; })) {
            released = true;
            const int fd = ::open(fifo.c_str(), otherEndFlags | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    call();
    {
        std::lock_guard lock(mutex);
        returned = true;
    }
    done.notify_one();
    guard.join();
    return !released;
}
