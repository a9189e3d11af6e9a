#include "platform/framework/CRecentFileList.h"

#include <algorithm>

#include "platform/framework/FilePath.h"
#include "platform/ProfileStore.h"

CRecentFileList::CRecentFileList(UINT nStart, std::string_view section,
                                 std::string_view entryFormat, int nSize)
    : m_nStart(nStart),
      m_strSectionName(section),
      m_strEntryFormat(entryFormat),
      m_arrNames(static_cast<std::size_t>(std::max(nSize, 0)))
{
}

void CRecentFileList::Add(std::string_view pathName)
{
    if (pathName.empty() || m_arrNames.empty())
        return;
    const std::string path = AfxFullPath(pathName);
    PutInFront(path);
    if (std::find(m_addedThisRun.begin(), m_addedThisRun.end(), path) == m_addedThisRun.end())
        m_addedThisRun.push_back(path);
}

void CRecentFileList::PutInFront(const std::string& path)
{
    auto slot = std::find(m_arrNames.begin(), m_arrNames.end(), path);
    if (slot == m_arrNames.end())
        slot = m_arrNames.end() - 1;
    // Everything before the slot moves back by one; what was in it is gone.
    std::move_backward(m_arrNames.begin(), slot, slot + 1);
    m_arrNames.front() = path;
}

void CRecentFileList::MergeStoredList(const ProfileStore& profile)
{
    std::vector<std::string> mine;
    for (const std::string& name : m_arrNames)
        if (!name.empty() &&
            std::find(m_addedThisRun.begin(), m_addedThisRun.end(), name) != m_addedThisRun.end())
            mine.push_back(name);
    ReadList(profile);
    // Oldest first, so that the newest ends in front, as when they were added.
    for (auto name = mine.rbegin(); name != mine.rend(); ++name)
        PutInFront(*name);
}

void CRecentFileList::ReadList(const ProfileStore& profile)
{
    for (int i = 0; i < GetSize(); ++i)
        m_arrNames[static_cast<std::size_t>(i)] =
            profile.GetProfileString(m_strSectionName, EntryName(i));
}

void CRecentFileList::WriteList(ProfileStore& profile) const
{
    // One write of the file, whatever the number of slots.
    profile.BeginUpdate();
    profile.DeleteSection(m_strSectionName);
    for (int i = 0; i < GetSize(); ++i) {
        const std::string& name = m_arrNames[static_cast<std::size_t>(i)];
        if (!name.empty())
            profile.WriteProfileString(m_strSectionName, EntryName(i), name);
    }
    profile.EndUpdate();
}

int CRecentFileList::GetSize() const
{
    return static_cast<int>(m_arrNames.size());
}

const std::string& CRecentFileList::operator[](int nIndex) const
{
    static const std::string none;
    if (nIndex < 0 || nIndex >= GetSize())
        return none;
    return m_arrNames[static_cast<std::size_t>(nIndex)];
}

// Values are numbered from 1 whatever nStart is; only "%d" in the format is
// filled in, so a format can never read an argument that is not there.
std::string CRecentFileList::EntryName(int nIndex) const
{
    std::string name = m_strEntryFormat;
    const std::size_t at = name.find("%d");
    if (at != std::string::npos)
        name.replace(at, 2, std::to_string(nIndex + 1));
    return name;
}
