#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CCommandLineInfo.h"
#include "platform/CWinApp.h"

namespace {

void StartWith(CWinApp& app, std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    app.SetCurrentHandles(static_cast<int>(words.size()), argv.data());
}

}  // namespace

// The names the framework derives before InitInstance: the executable's name
// without folder or extension; the application's from the string table; the
// profile's from the executable until SetRegistryKey makes it the
// application's.
TEST(WinAppNames, DerivedFromTheExecutableAndTheStringTable)
{
    CWinApp app;
    StartWith(app, {"/opt/bin/TekRumPalvo.bin"});
    EXPECT_EQ(app.m_strExeName, "TekRumPalvo");
    EXPECT_EQ(app.m_strAppName, "TekRumPalvo");
    EXPECT_EQ(app.m_strProfileName, "TekRumPalvo.INI");
    app.SetRegistryKey("Local AppWizard-Generated Applications");
    EXPECT_EQ(app.m_strRegistryKey, "Local AppWizard-Generated Applications");
    EXPECT_EQ(app.m_strProfileName, "TekRumPalvo");
}

// The lowercase command keeps the profile's name: it comes from the string
// table's title, never from the command, so renaming the command moves no
// user's settings.
TEST(WinAppNames, TheLowercaseCommandKeepsTheProfilesName)
{
    CWinApp app;
    StartWith(app, {"/usr/bin/tekrumpalvo"});
    EXPECT_EQ(app.m_strExeName, "tekrumpalvo");
    EXPECT_EQ(app.m_strAppName, "TekRumPalvo");
    app.SetRegistryKey("Local AppWizard-Generated Applications");
    EXPECT_EQ(app.m_strProfileName, "TekRumPalvo");
}

// A name given to the constructor wins over the string table.
TEST(WinAppNames, ANameGivenByTheProgramWins)
{
    CWinApp app("Other");
    StartWith(app, {"./prog"});
    EXPECT_EQ(app.m_strExeName, "prog");
    EXPECT_EQ(app.m_strAppName, "Other");
}

// The arguments after the program's name reach the command line as they
// came, bytes included; without any, the command is New.
TEST(WinAppNames, ArgumentsReachTheCommandLineUnchanged)
{
    CWinApp app;
    StartWith(app, {"TekRumPalvo", "/p", "/tmp/caf\xe9 name"});
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FilePrint);
    EXPECT_EQ(info.m_strFileName, "/tmp/caf\xe9 name");

    CWinApp bare;
    StartWith(bare, {"TekRumPalvo"});
    CCommandLineInfo none;
    bare.ParseCommandLine(none);
    EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);
}
