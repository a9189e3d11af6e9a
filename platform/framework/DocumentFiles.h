#pragma once

// What the document commands do to a file. The document has no content, so
// opening reads nothing and saving writes nothing; these only touch the file.
// Paths are file-system bytes. Results are 0 for success or an errno value.
//
// Each of them decides on the file it has open, never on a name it looked at
// before: between a look at a name and a second open of it, the name may come
// to stand for another file.

#include <string>

// Opens the file for reading and closes it again without reading. A FIFO, a
// socket or a device opens without waiting for a writer or a carrier, and
// does not become the controlling terminal. A directory is EISDIR.
int ProbeFileForReading(const std::string& path);

// Save under a name the user chose (and agreed to replace): a file that is not
// there is created, never through a link; a regular file that is there is
// emptied through the one descriptor that was checked; a FIFO or a device is
// opened and left as it is. Never waits: a FIFO without a reader is ENXIO
// instead of a hang.
int CreateEmptyFile(const std::string& path);

// What Save found at the document's own file, which it opens once, then
// judges and, when it may, rewrites through that same descriptor.
enum class SaveTarget {
    Saved,       // an empty file (or a FIFO or a device), rewritten without asking
    Missing,
    ReadOnly,    // not writable for us, or marked read-only (no write bit at all)
    HasContent,  // writable, but emptying it would destroy what it holds
    Failed,      // it could not be written; the error says why
};
// Only Saved changes anything, and only the file that was found empty. The
// errno value comes back in *error for Failed (0 otherwise).
SaveTarget SaveOverEmptyFile(const std::string& path, int* error);
