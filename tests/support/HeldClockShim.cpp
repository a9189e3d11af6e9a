// Loaded into the program (LD_PRELOAD): the monotonic clock is held at what a
// test writes into a file, so that a test can say exactly how far apart two
// moments are as the program sees them, whatever the machine's speed.
// TEKRUM_HELD_CLOCK names a file of 8 bytes, nanoseconds; while they are 0
// the clock runs as usual. The file is mapped when the shim is loaded, so
// that reading the clock stays safe in a signal handler.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

const std::atomic<std::int64_t>* g_held = nullptr;

__attribute__((constructor)) void MapHeldClock()
{
    const char* path = std::getenv("TEKRUM_HELD_CLOCK");
    if (!path)
        return;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    void* mapped = ::mmap(nullptr, sizeof(std::int64_t), PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped != MAP_FAILED)
        g_held = static_cast<const std::atomic<std::int64_t>*>(mapped);
}

using ClockGettime = int(clockid_t, timespec*);

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* now) noexcept
{
    if (g_held && (clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_RAW)) {
        const std::int64_t held = g_held->load();
        if (held != 0) {
            now->tv_sec = static_cast<time_t>(held / 1'000'000'000);
            now->tv_nsec = static_cast<long>(held % 1'000'000'000);
            return 0;
        }
    }
    static ClockGettime* const real =
        reinterpret_cast<ClockGettime*>(::dlsym(RTLD_NEXT, "clock_gettime"));
    return real(clock, now);
}
