/*
 * Builds a temporary folder tree of small known files and runs the program inside it. The
 * constructor fills the tree, LaunchWith turns arguments and "~/" paths into a launch, and Run
 * starts it, lending the tree to `nobody` first when the run is demoted. ProfileAndItsFolders
 * lists the paths a run may change, and EndedWithExitCodeZero turns an Ending into a test
 * assertion.
 */
#include "Sandbox.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "tests/support/Unprivileged.h"

namespace fs = std::filesystem;

// m_root is read from m_dir, so m_dir has to stay declared before it.
Sandbox::Sandbox() : m_root(m_dir.path().toStdString())
{
    for (const char* folder : {"home/.config/other-app", "config/Local AppWizard-Generated Applications",
                               "docs", "work", "runtime"})
        fs::create_directories(m_root + "/" + folder);
    ::chmod((m_root + "/runtime").c_str(), 0700);
    Write("home/.profile", "the user's shell settings\n");
    Write("home/.config/other-app/settings.ini", "[a]\nb=c\n");
    Write("config/other-app.conf", "[x]\ny=z\n");
    Write("config/Local AppWizard-Generated Applications/Other.conf", "[Settings]\nkeep=1\n");
    Write("docs/doc", "a document the program never reads\n");
    Write("docs/beside.txt", "next to the document\n");
    Write("work/notes.txt", "in the folder the program starts in\n");
    Write("plain", "a file, not a folder\n");
}

std::string Sandbox::Resolve(const std::string& path) const
{
    // "~/home" loses its tilde and becomes the root plus "/home"; a lone "~" stays as it is.
    return path.starts_with("~/") ? m_root + path.substr(1) : path;
}

void Sandbox::Write(const std::string& relative, const std::string& content, unsigned mode) const
{
    const std::string path = m_root + "/" + relative;
    // The unnamed stream is closed at the end of this statement, so the content is written before
    // a mode such as 0400 is set.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    ::chmod(path.c_str(), mode);
}

std::string Sandbox::Read(const std::string& relative) const
{
    std::ifstream in(m_root + "/" + relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

Launch Sandbox::LaunchWith(const std::vector<std::string>& arguments, const char* home,
                           const char* configHome) const
{
    Launch launch;
    launch.arguments = arguments;
    launch.environment = BareEnvironment(m_root + "/runtime");
    // A null pointer leaves the variable out altogether, while an empty string would still set it.
    if (home)
        launch.environment["HOME"] = Resolve(home);
    if (configHome)
        launch.environment["XDG_CONFIG_HOME"] = Resolve(configHome);
    launch.folder = m_root + "/work";
    return launch;
}

Ending Sandbox::Run(const Launch& launch, const std::function<void()>& meanwhile) const
{
    if (!launch.unprivileged || ::geteuid() != 0)
        return RunProgram(launch, meanwhile);
    // Lent to `nobody` for the run, so that the run can reach the box.
    const unprivileged::FolderLoan loan(m_root, unprivileged::Nobody());
    return RunProgram(launch, meanwhile);
}

Ending Sandbox::PrintRun(const char* home, const char* configHome, bool unprivileged) const
{
    Launch launch = LaunchWith({"-p", Document()}, home, configHome);
    launch.unprivileged = unprivileged;
    return Run(launch);
}

std::vector<std::string> Sandbox::ProfileAndItsFolders(const std::string& folder) const
{
    std::vector<std::string> allowed{"runtime", "runtime/"};
    fs::path path;
    // With "config" this adds "config", then the company folder under it, then the profile itself.
    for (const fs::path& step : fs::path(folder) / Profile) {
        path /= step;
        allowed.push_back(path.native());
    }
    return allowed;
}

::testing::AssertionResult EndedWithExitCodeZero(const Ending& ending)
{
    // Tested first: a killed run keeps exited false and signal 0, and would otherwise be reported
    // as ended by signal 0.
    if (!ending.inTime)
        return ::testing::AssertionFailure() << "it hung and was killed; it said: " << ending.output;
    if (!ending.exited)
        return ::testing::AssertionFailure()
               << "it ended by signal " << ending.signal << "; it said: " << ending.output;
    if (ending.code != 0)
        return ::testing::AssertionFailure()
               << "exit code " << ending.code << "; it said: " << ending.output;
    return ::testing::AssertionSuccess();
}
