#pragma once

// A program the layer starts on the program's behalf and keeps an eye on
// from the event loop until it ends (platform/process/WatchedChild.h): its
// end is reported on the user-interface thread, and nothing waits for it
// meanwhile.

#include <functional>
#include <string>
#include <vector>

#include "platform/process/WatchedChild.h"

// Starts the program as WatchedChild::Start does. Returns false, with errno
// set, when the program cannot be started or there is no application object;
// otherwise onEnd runs once, from the event loop, when the program has ended
// and been reaped. A program still running when the application object goes
// is left to run on and is no longer watched.
bool StartWatchedChild(const std::vector<std::string>& argv,
                       std::function<void(const ChildEnd&)> onEnd);
