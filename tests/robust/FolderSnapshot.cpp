/*
 * Walks a folder tree once into a sorted map of text entries, then finds changes by comparing two
 * such maps, with no further reading from disk.
 */
#include "FolderSnapshot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

FolderSnapshot::FolderSnapshot(const std::string& root)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        // lstat describes a link itself, not its target; an entry it cannot examine is left out.
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        // The mode number holds kind and permissions together: a regular file with mode 0600
        // starts with "33152 ", and a folder has nothing after it.
        std::string entry = std::to_string(info.st_mode) + " ";
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            entry += content.str();
        } else if (S_ISLNK(info.st_mode)) {
            entry += fs::read_symlink(path, error).native();
        }
        m_entries[fs::relative(path, root, error).native()] = std::move(entry);
    }
}

std::vector<std::string> FolderSnapshot::ChangesIn(const FolderSnapshot& after,
                                                   const std::vector<std::string>& allowed) const
{
    std::vector<std::string> changes;
    auto note = [&](const std::string& path) {
        const bool allowedPath =
            std::any_of(allowed.begin(), allowed.end(), [&](const std::string& a) {
                // "config/" allows "config/a" but not "config" itself, which needs its own item.
                return path == a || (a.ends_with('/') && path.starts_with(a));
            });
        if (!allowedPath)
            changes.push_back(path);
    };
    for (const auto& [path, entry] : m_entries) {
        const auto it = after.m_entries.find(path);
        if (it == after.m_entries.end() || it->second != entry)
            note(path);
    }
    // Paths in both maps were compared above, so only new ones are noted here and none twice.
    for (const auto& [path, entry] : after.m_entries)
        if (!m_entries.count(path))
            note(path);
    return changes;
}
