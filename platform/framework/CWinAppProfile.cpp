// The application's profile: its settings, the recent-file list it keeps, and
// the exit's write of both.

#include "platform/CWinApp.h"

#include <memory>

#include "platform/process/ConsoleOutput.h"
#include "platform/process/ExitDescriptors.h"
#include "platform/framework/CRecentFileList.h"

namespace {

constexpr const char* RecentFileSection = "Recent File List";
constexpr const char* RecentFileEntry = "File%d";
constexpr const char* PreviewSection = "Settings";
constexpr const char* PreviewEntry = "PreviewPages";

}  // namespace

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_strProfileName = m_strAppName;
    m_profile.SetRegistryKey(m_strRegistryKey, m_strProfileName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    if (nMaxMRU != 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(
            0, RecentFileSection, RecentFileEntry, static_cast<int>(nMaxMRU));
        m_pRecentFileList->ReadList(m_profile);
    }
    m_nNumPreviewPages = GetProfileInt(PreviewSection, PreviewEntry, 0);
}

void CWinApp::SaveStdProfileSettings()
{
    // The whole profile in one write, from the file as it is now: other
    // instances may have stored their recent files since this one started.
    ReleaseExitDescriptors();
    // One that stored them after this one read the file, without the locks,
    // is merged with in another round, for as long as the profile's write
    // time allows.
    for (;;) {
        m_profile.BeginUpdate();
        if (m_pRecentFileList) {
            m_pRecentFileList->MergeStoredList(m_profile);
            m_pRecentFileList->WriteList(m_profile);
        }
        // Nothing here previews pages: a count found at start-up only passes through.
        if (m_nNumPreviewPages != 0)
            WriteProfileInt(PreviewSection, PreviewEntry, static_cast<int>(m_nNumPreviewPages));
        const bool stored = m_profile.EndUpdate();
        if (stored) {
            // Said once, however many rounds it took.
            if (!m_profile.GetWriteNotice().empty())
                WriteToStandardError(m_strAppName + ": the profile " + m_profile.GetProfilePath() +
                                     " was saved, but " + m_profile.GetWriteNotice() + "\n");
            return;
        }
        if (!m_profile.ChangedMeanwhile())
            break;
    }
    if (!m_profile.GetProfilePath().empty()) {
        // The old profile is still there, unchanged; the user should know why
        // this run's files are not in it.
        WriteToStandardError(m_strAppName + ": the profile " + m_profile.GetProfilePath() +
                             " was not saved: " + m_profile.GetWriteError() + "\n");
    }
}

std::string CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry,
                                      LPCSTR lpszDefault) const
{
    return m_profile.GetProfileString(lpszSection ? lpszSection : "", lpszEntry ? lpszEntry : "",
                                      lpszDefault ? lpszDefault : "");
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) const
{
    return m_profile.GetProfileInt(lpszSection ? lpszSection : "", lpszEntry ? lpszEntry : "",
                                   nDefault);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    if (!lpszSection)
        return FALSE;
    // As in the registry: no entry removes the section, no value the entry.
    if (!lpszEntry)
        return m_profile.DeleteSection(lpszSection);
    return m_profile.WriteProfileString(lpszSection, lpszEntry, lpszValue ? lpszValue : "");
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    if (!lpszSection || !lpszEntry)
        return FALSE;
    return m_profile.WriteProfileInt(lpszSection, lpszEntry, nValue);
}

BOOL CWinApp::Unregister()
{
    // The program never registers a file type with the desktop, so the
    // profile is all there is to remove.
    return m_profile.Unregister();
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (m_pRecentFileList && lpszPathName)
        m_pRecentFileList->Add(lpszPathName);
}
