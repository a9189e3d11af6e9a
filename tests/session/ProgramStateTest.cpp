#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopSession.h"

namespace fs = std::filesystem;

namespace {

const std::string ProfileRelative = "Local AppWizard-Generated Applications/TekRumPalvo.conf";

// The value of File1 in the profile, as the file holds it.
std::string File1(const std::string& config)
{
    std::istringstream lines(ReadWholeFile((fs::path(config) / ProfileRelative).string()));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("File1=", 0) == 0)
            return line.substr(6);
    return {};
}

// Every name under folder, relative to it.
std::vector<std::string> Contents(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

void MakeFile(const std::string& path) { std::ofstream(path, std::ios::binary); }

class ProgramState : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_desktop.Problem(), ""); }

    // The strip of the main window above the view: the menu bar as the
    // screen shows it.
    QImage MenuBar()
    {
        const auto window = m_desktop.Screen().MappedWindowRect(m_desktop.MainWindow());
        if (!window)
            return {};
        return m_desktop.Screen().Grab(
            QRect(window->left(), window->top(), window->width(),
                  m_desktop.ViewOrigin().y() - window->top()));
    }

    // Ends the program through its menu, Alt+F then X, as a user would.
    void ExitThroughTheMenu()
    {
        ASSERT_TRUE(m_desktop.OpenMenu("alt+f")) << "Alt+F opened no menu";
        ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"x"}));
        const auto status = m_desktop.Program().Wait(Patience);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_TRUE(status->exited && status->code == 0) << m_desktop.ProgramOutput();
    }

    // Waits for a box of the program's titled `title`, types text into it
    // and presses Return.
    void AnswerDialog(const std::string& title, const std::string& text)
    {
        std::vector<std::pair<unsigned long, QRect>> found;
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return !(found = m_desktop.Windows("^" + title + "$")).empty(); }))
            << "no window titled " << title;
        const unsigned long box = found.front().first;
        ASSERT_TRUE(m_desktop.PressKeys(box, {"ctrl+a"}));
        ASSERT_TRUE(m_desktop.TypeText(box, text));
        ASSERT_TRUE(m_desktop.PressKeys(box, {"Return"}));
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return m_desktop.Windows("^" + title + "$").empty(); }))
            << title << " did not close";
        // The program gives the main window the keyboard back once its modal
        // loop has ended; a key sent before that goes to the closing box.
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return m_desktop.FocusedWindow() == m_desktop.MainWindow(); }))
            << "the main window did not get the keyboard back after " << title;
    }

    DesktopSession m_desktop;
};

}  // namespace

// Guards the command line as the program's alone: what the toolkit would
// take as its own options (a caption, a mirrored menu bar, a size, a style,
// a platform) are the program's arguments. The unknown switch is ignored and
// the word after it is the file that is opened; the window keeps its
// caption, its size and its menu bar, and the file is File1 afterwards.
TEST_F(ProgramState, ToolkitOptionsDoNothingAndTheWordAfterIsTheFile)
{
    const std::string folder = m_desktop.PrivateFolder();
    ASSERT_TRUE(m_desktop.Start(folder)) << m_desktop.ProgramOutput();
    const QImage plainMenu = MenuBar();
    ASSERT_FALSE(plainMenu.isNull());
    ASSERT_NO_FATAL_FAILURE(ExitThroughTheMenu());

    const std::vector<std::pair<std::string, std::string>> rows = {
        {"-title", "f1"},     {"-reverse", "f2"},         {"-geometry", "10x10"},
        {"-style", "fusion"}, {"-platform", "offscreen"},
    };
    for (const auto& [option, word] : rows) {
        SCOPED_TRACE(option);
        MakeFile(folder + "/" + word);
        // Start finds exactly one window captioned TekRumPalvo showing the track.
        ASSERT_TRUE(m_desktop.Start(folder, {option, word})) << m_desktop.ProgramOutput();
        const auto window = m_desktop.Screen().MappedWindowRect(m_desktop.MainWindow());
        ASSERT_TRUE(window.has_value());
        EXPECT_EQ(window->size(), QSize(800, 230));
        EXPECT_EQ(MenuBar(), plainMenu) << "the menu bar looks otherwise";
        ASSERT_NO_FATAL_FAILURE(ExitThroughTheMenu());
        EXPECT_EQ(File1(m_desktop.ConfigFolder()), folder + "/" + word);
    }
}

// Guards the one lasting state: after a document is opened and saved through
// the file dialogs and the program ends, the user's config folder holds the
// profile and nothing else (no toolkit history beside it), and the
// unregister switch leaves the folder empty.
TEST_F(ProgramState, OpenSaveAndExitLeaveOnlyTheProfileAndUnregisterLeavesNothing)
{
    const std::string folder = m_desktop.PrivateFolder();
    MakeFile(folder + "/opened.txt");
    // What the toolkit keeps while the program runs goes under the temporary
    // folder, and must be gone when it ends.
    const std::string temporary = folder + "/tmp";
    fs::create_directory(temporary);
    m_desktop.SetEnvironment("TMPDIR", temporary);
    ASSERT_TRUE(m_desktop.Start(folder)) << m_desktop.ProgramOutput();

    // Save first: a document that has a file is saved again without a dialog.
    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"ctrl+s"}));
    ASSERT_NO_FATAL_FAILURE(AnswerDialog("名前を付けて保存", folder + "/saved.txt"));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return fs::exists(folder + "/saved.txt"); }));
    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"ctrl+o"}));
    ASSERT_NO_FATAL_FAILURE(AnswerDialog("開く", folder + "/opened.txt"));
    ASSERT_NO_FATAL_FAILURE(ExitThroughTheMenu());

    const std::string config = m_desktop.ConfigFolder();
    EXPECT_EQ(Contents(config), (std::vector<std::string>{"Local AppWizard-Generated Applications",
                                                          ProfileRelative}));
    EXPECT_EQ(File1(config), folder + "/opened.txt");
    EXPECT_EQ(Contents(temporary), std::vector<std::string>{});

    ChildOptions inFolder;
    inFolder.workingDir = folder;
    ChildProcess unregister({m_desktop.Entry().program, "/Unregister", "/Embedding"},
                            m_desktop.ProgramEnvironment(), inFolder);
    const auto status = unregister.Wait(Patience);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited && status->code == 0) << unregister.Stderr();
    EXPECT_EQ(Contents(config), std::vector<std::string>{});
}
