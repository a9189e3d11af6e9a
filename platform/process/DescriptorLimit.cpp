#include "platform/process/DescriptorLimit.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace {

// A run at its busiest (the open dialog) holds about 26 descriptors, the
// ones kept for the exit among them; below this the toolkit cannot be relied
// on.
constexpr rlim_t DescriptorsRequired = 64;
// What the soft limit is raised to when it is lower: room for the toolkit
// and everything it might open, and still below what select() can watch, for
// the programs this one starts, which inherit it.
constexpr rlim_t DescriptorsWanted = 1024;

}  // namespace

bool RaiseDescriptorLimit(std::string& why)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return true;  // nothing known: the toolkit's own errors tell
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < DescriptorsWanted) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= DescriptorsWanted
                              ? DescriptorsWanted
                              : limit.rlim_max;
        if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < DescriptorsRequired) {
        why = "the open-file limit (ulimit -n) is " + std::to_string(limit.rlim_cur) +
              " and cannot be raised; the program needs at least " +
              std::to_string(DescriptorsRequired);
        return false;
    }
    return true;
}
