#pragma once

// The open-file limit the program runs under. The toolkit and the libraries
// under it make descriptors as they go (a wake-up pipe for each event loop,
// the display's connection, fonts, the file dialog's watches), and GLib
// aborts the process when it cannot make its wake-up pipe; so start-up raises
// the soft limit to what the program needs, as far as the hard limit allows,
// before the toolkit starts.

#include <string>

// False, with why in words, when even the hard limit is below what the
// program cannot run without.
bool RaiseDescriptorLimit(std::string& why);
