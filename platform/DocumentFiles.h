#pragma once

// What the document commands do to a file. The document has no content, so
// opening reads nothing and saving writes nothing; these only touch the file.
// Paths are file-system bytes. Results are 0 for success or an errno value.

#include <string>

// Opens the file for reading and closes it again without reading. A FIFO, a
// socket or a device opens without waiting for a writer or a carrier, and
// does not become the controlling terminal. A directory is EISDIR.
int ProbeFileForReading(const std::string& path);

// Creates the file, or empties it if it exists. Never waits: a FIFO without a
// reader is ENXIO instead of a hang.
int CreateEmptyFile(const std::string& path);

// What Save finds at the document's path.
enum class SaveTarget {
    Writable,  // an empty file that may be rewritten without asking
    Missing,
    ReadOnly,  // not writable for us, or marked read-only (no write bit at all)
    HasContent,  // writable, but emptying it would destroy what it holds
};
SaveTarget InspectSaveTarget(const std::string& path);
