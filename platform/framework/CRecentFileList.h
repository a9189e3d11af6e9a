#pragma once

// The framework's most-recently-used file list: a fixed number of slots, the
// most recent first, each a full path or empty, kept in one profile section
// with one value a slot ("File1" for the first with the format "File%d").

#include <string>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"

class ProfileStore;

class CRecentFileList {
public:
    // nStart is the index of the first entry among the recent-file commands.
    CRecentFileList(UINT nStart, std::string_view section, std::string_view entryFormat,
                    int nSize);

    // Puts the file's full path (made absolute against the current folder and
    // cleaned of "." and ".." steps, without following links) in front. Paths
    // are bytes and compare exactly, as the file system does: an equal path
    // moves to the front, otherwise the last slot drops off. An empty path is
    // not added.
    void Add(std::string_view pathName);

    // Slot i from value i + 1; a missing value leaves the slot empty.
    void ReadList(const ProfileStore& profile);
    // The list as it is stored now (other instances of the program may have
    // written theirs since this one started), with the files this run added
    // put in front again, in the order this list holds them: what other
    // instances stored stays unless this run's newer files push it out.
    void MergeStoredList(const ProfileStore& profile);
    // Deletes the section first, so that no value of an emptied slot survives,
    // then writes one value for each non-empty slot, named after its slot.
    void WriteList(ProfileStore& profile) const;

    int GetSize() const;
    // An index outside the list reads as an empty slot.
    const std::string& operator[](int nIndex) const;

private:
    std::string EntryName(int nIndex) const;
    void PutInFront(const std::string& path);

    UINT m_nStart = 0;
    std::string m_strSectionName{};
    std::string m_strEntryFormat{};
    std::vector<std::string> m_arrNames{};
    std::vector<std::string> m_addedThisRun{};  // full paths, in no particular order
};
