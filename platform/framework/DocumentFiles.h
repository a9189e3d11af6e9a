#pragma once

// What the document commands do to a file. The document has no content, so
// opening reads nothing and saving writes nothing; these only touch the file.
// Paths are file-system bytes. Results are 0 for success or an errno value.
//
// Each of them decides on the file it has open, never on a name it looked at
// before: between a look at a name and a second open of it, the name may come
// to stand for another file.

#include <optional>
#include <string>

#include <sys/types.h>

#include "platform/base/FileIdentity.h"

// Opens the file for reading and closes it again without reading. A FIFO, a
// socket or a device opens without waiting for a writer or a carrier, and
// does not become the controlling terminal. A directory is EISDIR.
int ProbeFileForReading(const std::string& path);


// Save under a name the user chose: a file that is not there is created; a
// regular file that is there is opened once, never through a link, judged
// and changed only through that descriptor: left as it is when it is empty,
// emptied only when it is the file the user agreed to replace (`agreed`),
// and otherwise EEXIST, nothing changed: a file that took the name meanwhile,
// which the user has not been asked about. A link at the name is ELOOP,
// whatever it points to. A FIFO or a device is opened and left as it is.
// Never waits: a FIFO without a reader is ENXIO instead of a hang.
int CreateEmptyFile(const std::string& path,
                    const std::optional<FileIdentity>& agreed = std::nullopt);

// What Save found at the document's own file, which it opens once (a link at
// the name is not followed, and goes the save-as way as a missing file does),
// then judges and, when it may, rewrites through that same descriptor.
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
