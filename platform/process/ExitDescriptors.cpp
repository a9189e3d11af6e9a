/*
 * Holds /dev/null open in up to six slots until release; -1 marks an empty slot, so reserving
 * again fills only the gaps.
 */
#include "platform/process/ExitDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Reserved = 6;
int g_reserved[Reserved] = {-1, -1, -1, -1, -1, -1};

}  // namespace

void ReserveExitDescriptors()
{
    for (int& fd : g_reserved)
        if (fd < 0)
            fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void ReleaseExitDescriptors()
{
    for (int& fd : g_reserved) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
