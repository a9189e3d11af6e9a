#pragma once

// Whether a program sits waiting for its output to be taken: blocked in a
// write, or in a poll for room. Read from /proc, so that a test waits for the
// moment a slow reader holds the program up, not for a length of time.

#include <sys/syscall.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// The system call pid is blocked in, or -1 while it runs (or is gone).
inline long BlockedSystemCall(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    if (!(file >> first) || first.empty() || first[0] < '0' || first[0] > '9')
        return -1;
    return std::stol(first);
}

// Waits until pid is blocked writing or polling, or has ended (a zombie
// too); true only for the first.
inline bool WaitUntilWaitingOnOutput(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z')
            return false;
        const long call = BlockedSystemCall(pid);
        bool waiting = call == SYS_write || call == SYS_ppoll || call == SYS_pselect6;
#ifdef SYS_poll
        waiting = waiting || call == SYS_poll;
#endif
        // Asleep in it, not passing through.
        if (waiting && line[close + 2] == 'S')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Whether pid catches the signal (has a handler for it), from /proc.
inline bool CatchesSignal(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (signal - 1)) & 1ULL;
        }
    }
    return false;
}
