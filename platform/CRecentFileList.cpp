#include "platform/CRecentFileList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/ProfileStore.h"

namespace {

// Done on the bytes, not through a string type that decodes them: a file name
// need not be valid UTF-8. Links are not followed, so the path stays the one
// the user chose.
std::string FullPath(std::string_view path)
{
    std::string joined;
    if (!path.starts_with('/')) {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        // Without a current folder the path can only stay relative.
        if (!error)
            joined = current.native() + '/';
    }
    joined += path;

    const bool absolute = joined.starts_with('/');
    std::vector<std::string_view> steps;
    const std::string_view whole(joined);
    std::size_t begin = 0;
    while (begin <= whole.size()) {
        std::size_t end = whole.find('/', begin);
        if (end == std::string_view::npos)
            end = whole.size();
        const std::string_view step = whole.substr(begin, end - begin);
        if (step == "..") {
            if (!steps.empty() && steps.back() != "..")
                steps.pop_back();
            else if (!absolute)
                steps.push_back(step);  // above the start of a relative path
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        begin = end + 1;
    }

    std::string cleaned = absolute ? "/" : "";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0)
            cleaned += '/';
        cleaned += steps[i];
    }
    return cleaned.empty() ? std::string(".") : cleaned;
}

}  // namespace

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
    const std::string path = FullPath(pathName);
    auto slot = std::find(m_arrNames.begin(), m_arrNames.end(), path);
    if (slot == m_arrNames.end())
        slot = m_arrNames.end() - 1;
    // Everything before the slot moves back by one; what was in it is gone.
    std::move_backward(m_arrNames.begin(), slot, slot + 1);
    m_arrNames.front() = path;
}

void CRecentFileList::ReadList(const ProfileStore& profile)
{
    for (int i = 0; i < GetSize(); ++i)
        m_arrNames[static_cast<std::size_t>(i)] =
            profile.GetProfileString(m_strSectionName, EntryName(i));
}

void CRecentFileList::WriteList(ProfileStore& profile) const
{
    profile.DeleteSection(m_strSectionName);
    for (int i = 0; i < GetSize(); ++i) {
        const std::string& name = m_arrNames[static_cast<std::size_t>(i)];
        if (!name.empty())
            profile.WriteProfileString(m_strSectionName, EntryName(i), name);
    }
}

int CRecentFileList::GetSize() const
{
    return static_cast<int>(m_arrNames.size());
}

UINT CRecentFileList::GetStart() const
{
    return m_nStart;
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
