#pragma once

// Everything under a folder, byte for byte: each entry's kind, permissions and
// content (a link's target), to tell after a run what it changed.

#include <map>
#include <string>
#include <vector>

class FolderSnapshot {
public:
    explicit FolderSnapshot(const std::string& root);

    // Paths (relative to the root) that are new, gone or different in
    // `after`, leaving out those in `allowed` (one that ends in '/' stands
    // for everything below it).
    std::vector<std::string> ChangesIn(const FolderSnapshot& after,
                                       const std::vector<std::string>& allowed = {}) const;

private:
    std::map<std::string, std::string> m_entries;  // path -> kind, mode and content
};
