/*
 * Supplies the current time from a replaceable function, falling back to the system clock while
 * the function set is empty.
 */
#include "platform/Clock.h"

#include <ctime>

namespace {
std::function<std::int64_t()>& ClockFunction()
{
    static std::function<std::int64_t()> clock;
    return clock;
}
}  // namespace

std::int64_t AfxCurrentTime()
{
    if (ClockFunction())
        return ClockFunction()();
    return static_cast<std::int64_t>(std::time(nullptr));
}

void AfxSetClock(std::function<std::int64_t()> clock) { ClockFunction() = std::move(clock); }
