#pragma once

// A program the layer starts on the program's behalf and keeps an eye on
// until it ends: started without a shell, reaped when it ends (never left a
// zombie), and its end reported on the user-interface thread. Nothing waits
// for it meanwhile. Platform-internal: names the toolkit's types.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct ChildEnd {
    bool exited = false;  // ended by exit(), not by a signal
    int code = -1;        // its exit code when it exited
};

// Starts argv[0], looked up on PATH, with argv, standard input from /dev/null
// and a session of its own (it may outlive the program, as a browser it opens
// would). Returns false, with errno set, when the program cannot be started;
// otherwise onEnd runs once, from the event loop, when the program has ended
// and been reaped. A program still running when the application object goes
// is left to run on and is no longer watched.
bool StartWatchedChild(const std::vector<std::string>& argv,
                       std::function<void(const ChildEnd&)> onEnd);
