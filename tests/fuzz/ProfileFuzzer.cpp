// The profile as the program reads it at start-up: the input is the profile
// file, in a settings folder of this process's own. The application reads the
// recent-file list and the preview page count, writes them back as it does at
// exit, and a second start must read back exactly what was written.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/CRecentFileList.h"
#include "platform/CWinApp.h"

namespace {

constexpr const char* CompanyKey = "Local AppWizard-Generated Applications";

std::filesystem::path g_home;
std::filesystem::path g_profile;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void RemoveHome() { std::filesystem::remove_all(g_home); }

struct Started {
    std::string files[4];
    UINT previewPages = 0;
};

Started Start(CWinApp& app)
{
    app.SetCurrentHandles(0, nullptr);
    app.SetRegistryKey(CompanyKey);
    app.LoadStdProfileSettings(4);
    Started seen;
    const CRecentFileList* list = app.GetRecentFileList();
    Check(list && list->GetSize() == 4);
    for (int i = 0; i < 4; ++i)
        seen.files[i] = (*list)[i];
    seen.previewPages = app.m_nNumPreviewPages;
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/tekrum-profile-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir)
        std::abort();
    g_home = dir;
    ::setenv("XDG_CONFIG_HOME", dir, 1);
    g_profile = g_home / CompanyKey / "TekRumPalvo.conf";
    std::atexit(RemoveHome);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static long run = 0;
    std::filesystem::remove_all(g_home / CompanyKey);
    std::filesystem::create_directories(g_profile.parent_path());
    {
        std::ofstream file(g_profile, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The toolkit keeps files it has read and reads one again only when its
    // size or time changed: each input gets a time of its own.
    const struct timespec times[2] = {{1000000000 + ++run, 0}, {1000000000 + run, 0}};
    ::utimensat(AT_FDCWD, g_profile.c_str(), times, 0);

    Started first;
    {
        CWinApp app;
        first = Start(app);
        app.SaveStdProfileSettings();
    }
    CWinApp again;
    const Started second = Start(again);
    for (int i = 0; i < 4; ++i)
        Check(second.files[i] == first.files[i]);
    // A count of 0 is not written back, and what the file held then stays as it
    // was: with the same entry given twice (a file edited by hand), the toolkit
    // reads the first and keeps the last when it rewrites the file.
    if (first.previewPages != 0)
        Check(second.previewPages == first.previewPages);
    return 0;
}
