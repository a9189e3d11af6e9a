#pragma once

#include <cstdint>
#include <functional>

// The calendar clock in whole seconds since 1970-01-01 00:00:00 UTC. Tests
// that need a known race replace it.
std::int64_t AfxCurrentTime();
void AfxSetClock(std::function<std::int64_t()> clock);
