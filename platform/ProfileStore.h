#pragma once

// The framework's per-user profile: named values in sections, kept for the
// user between runs. The registry key
//   HKEY_CURRENT_USER\Software\<company>\<profile name>
// is the file $XDG_CONFIG_HOME/<company>/<profile name>.conf (default
// ~/.config; a relative XDG_CONFIG_HOME counts as unset, and without HOME the
// account's home is taken), one INI group per section key and one entry per
// value. A user without any home folder has no profile.
//
// Names (company, profile, section, entry) are the program's CP932 text; a
// backslash in a section name separates sub-keys, as in a registry path.
// Unlike registry names they are case-sensitive: spell each one the same way.
// Values are bytes: text that is valid UTF-8 is stored as plain text, anything
// else in an escaped form, so that every value reads back byte for byte.
// Numbers are stored as the decimal text of their 32-bit unsigned form.
//
// The profile never fails loudly. A missing, unreadable or damaged file, or a
// value that is not of the kind asked for, reads as the default; a write that
// cannot be stored returns FALSE and leaves the file on disk byte for byte as
// it was. Every write keeps the other sections and entries already in the
// file (comments in a file edited by hand are not kept), and replaces the
// whole file in one step: a new file, written and synced, renamed over the old
// one, so that the file on disk is always either the old or the new one.
// Between BeginUpdate and EndUpdate any number of changes go out as one such
// write.
//
// The path and file appear with the first write, a section delete included, so
// a first run that only deletes "Recent File List" at exit leaves an empty
// profile file. A section without values leaves no trace in the file.

#include <memory>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

class ProfileStore {
public:
    ProfileStore();
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;
    ProfileStore(ProfileStore&&) noexcept;
    ProfileStore& operator=(ProfileStore&&) noexcept;

    // Until this is called (or when either name is empty) there is no profile:
    // reads give their defaults, writes and Unregister return FALSE.
    void SetRegistryKey(std::string_view company, std::string_view profileName);

    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view defaultValue = {}) const;
    UINT GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) const;
    BOOL WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view value);
    BOOL WriteProfileInt(std::string_view section, std::string_view entry, int value);

    // Removes the section with all its values and sub-sections.
    BOOL DeleteSection(std::string_view section);

    // Reads the file as it is now, keeping other instances of the program
    // from replacing it meanwhile (waiting for the locks that do so, on the
    // folder and then on the file, as long as their holder keeps storing,
    // 20 s at most, and 2 s for a holder that stores nothing); until the
    // matching EndUpdate, reads see and writes change that copy, and writes
    // return TRUE. EndUpdate stores the copy in one write if anything was
    // written, and tells whether it is stored. Updates nest: the outermost
    // pair writes.
    void BeginUpdate();
    BOOL EndUpdate();
    // Why the last write failed, in one line; empty after one that succeeded.
    const std::string& GetWriteError() const;
    // What the user should know of a write that was stored all the same (its
    // file system gave it wider permissions than the old file's), in one
    // line; empty when nothing.
    const std::string& GetWriteNotice() const;
    // The last write stored nothing because the file had changed since it
    // was read (another writer without the locks got there first), and the
    // update's time allows another round: do the update again, from the
    // file as it is now. The write of a single value does so itself.
    bool ChangedMeanwhile() const;

    // Removes the profile file, and the company folder if nothing else is left
    // in it. TRUE when no profile file remains.
    BOOL Unregister();

    // The profile file's path (file-system bytes); empty while there is no
    // profile.
    std::string GetProfilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl{};  // no profile until SetRegistryKey
};
