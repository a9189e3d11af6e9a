// Loaded into the program: the calendar clock reads the second given in
// TEKRUM_FIXED_SECOND, so that a test knows which race the program runs.
#include <cstdlib>
#include <ctime>

extern "C" time_t time(time_t* out)
{
    const char* second = std::getenv("TEKRUM_FIXED_SECOND");
    const time_t value = second ? static_cast<time_t>(std::strtoll(second, nullptr, 10)) : 0;
    if (out)
        *out = value;
    return value;
}
