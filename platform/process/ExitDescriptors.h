#pragma once

// A few descriptors put aside at start-up for the profile's write at exit
// (the lock, the old profile, the new file and its folder), so that the
// write does not depend on the run having left any spare.

void ReserveExitDescriptors();
// Gives them back; call just before the write.
void ReleaseExitDescriptors();
