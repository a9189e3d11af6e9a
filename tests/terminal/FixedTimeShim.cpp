// Loaded into the program: the calendar clock reads the second given in
// TEKRUM_FIXED_SECOND, so that a test knows which race the program runs; and
// where TEKRUM_SLEEP_RECORD names a file, every deadline the program sleeps
// to (clock_nanosleep with TIMER_ABSTIME) is appended to it as a line of
// nanoseconds, so that a test reads the program's schedule, not the clock.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

extern "C" time_t time(time_t* out)
{
    const char* second = std::getenv("TEKRUM_FIXED_SECOND");
    const time_t value = second ? static_cast<time_t>(std::strtoll(second, nullptr, 10)) : 0;
    if (out)
        *out = value;
    return value;
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request,
                               struct timespec* remain)
{
    using Sleep = int (*)(clockid_t, int, const struct timespec*, struct timespec*);
    static const Sleep real = reinterpret_cast<Sleep>(::dlsym(RTLD_NEXT, "clock_nanosleep"));
    static const int record = [] {
        const char* path = std::getenv("TEKRUM_SLEEP_RECORD");
        return path ? ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
    }();
    if (record >= 0 && (flags & TIMER_ABSTIME) && request) {
        char line[40];
        const int n = std::snprintf(line, sizeof line, "%lld\n",
                                    static_cast<long long>(request->tv_sec) * 1'000'000'000LL +
                                        request->tv_nsec);
        (void)!::write(record, line, static_cast<size_t>(n));
    }
    return real(clock, flags, request, remain);
}
