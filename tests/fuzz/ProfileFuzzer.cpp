// The profile as the program reads it at start-up: the input is the profile
// file, in a settings folder of this process's own. The application reads the
// recent-file list and the preview page count, writes them back as it does at
// exit, and a second start must read back exactly what was written; its own
// exit then writes the very same bytes again, and no file but the profile is
// left in its folder.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/framework/CRecentFileList.h"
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

std::string ReadProfile()
{
    std::ifstream file(g_profile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool OnlyTheProfileIsThere()
{
    for (const auto& entry : std::filesystem::directory_iterator(g_profile.parent_path()))
        if (entry.path() != g_profile)
            return false;
    return true;
}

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
    // A file already read is read again when its size or times changed: each
    // input gets a time of its own.
    const struct timespec times[2] = {{1000000000 + ++run, 0}, {1000000000 + run, 0}};
    ::utimensat(AT_FDCWD, g_profile.c_str(), times, 0);

    Started first;
    {
        CWinApp app;
        first = Start(app);
        app.SaveStdProfileSettings();
    }
    Check(OnlyTheProfileIsThere());
    const std::string written = ReadProfile();
    CWinApp again;
    const Started second = Start(again);
    for (int i = 0; i < 4; ++i)
        Check(second.files[i] == first.files[i]);
    again.SaveStdProfileSettings();
    Check(ReadProfile() == written);
    // A count of 0 is not written back, and what the file held then stays as it
    // was, to read as 0 again.
    Check(second.previewPages == first.previewPages);
    return 0;
}
