#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <fstream>

#include "BoardReading.h"
#include "DesktopSession.h"
#include "ExpectedView.h"
#include "PictureSearch.h"

using namespace ExpectedView;

namespace {

// The Help command's message as the toolkit draws a label's text in the
// default font: offscreen here and on the X server alike.
QImage HelpMessageText()
{
    QLabel label(QString::fromUtf8("help.htmlを同じフォルダにおいてください。"));
    label.adjustSize();
    QImage image(label.size(), QImage::Format_RGB32);
    label.render(&image);
    return InkOnly(image);
}

std::string FileUrl(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
}

class MenuAndHelp : public ::testing::Test {
protected:
    void StartIn(const std::string& folder, const std::string& program = {})
    {
        ASSERT_EQ(m_desktop.Problem(), "");
        ASSERT_TRUE(m_desktop.Start(folder, {}, program)) << m_desktop.ProgramOutput();
    }

    DesktopSession m_desktop;
};

}  // namespace

// Guards the menu's mnemonics on a real keyboard and the document given on
// the command line: Alt+F opens ﾌｧｲﾙ, X in it is ｱﾌﾟﾘｹｰｼｮﾝの終了, the program
// ends normally, and the file is File1 of the profile it leaves.
TEST_F(MenuAndHelp, AltFThenXEndsTheProgramNormallyWithTheFileRemembered)
{
    const std::string document = m_desktop.PrivateFolder() + "/race-notes.txt";
    std::ofstream(document) << "a document the program never reads\n";
    ASSERT_EQ(m_desktop.Problem(), "");
    ASSERT_TRUE(m_desktop.Start(m_desktop.Entry().folder, {document})) << m_desktop.ProgramOutput();
    ASSERT_TRUE(m_desktop.OpenMenu("alt+f")) << "Alt+F opened no menu";
    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"x"}));

    const auto status = m_desktop.Program().Wait(Patience);
    ASSERT_TRUE(status.has_value()) << "X in the ﾌｧｲﾙ menu did not end the program";
    EXPECT_TRUE(status->exited) << "signal " << status->signal << "\n" << m_desktop.ProgramOutput();
    EXPECT_EQ(status->code, 0) << m_desktop.ProgramOutput();
    const std::string profile = m_desktop.ProfileText();
    EXPECT_NE(profile.find("\nFile1=" + document + "\n"), std::string::npos) << profile;
}

// Guards the Help command from the menu entry's folder: the window has the
// keyboard from the start, with no window manager to give it, so the first F1
// typed reaches it; F1 hands the desktop's opener the file URL of help.html in
// the current folder, and no message box takes the keyboard, so a second F1
// does the same.
TEST_F(MenuAndHelp, F1BesideHelpHtmlHandsItsFileUrlToTheDesktop)
{
    StartIn(m_desktop.Entry().folder);
    const std::string page = FileUrl(m_desktop.Entry().folder + "/help.html");
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return m_desktop.FocusedWindow() == m_desktop.MainWindow(); }))
        << "the window never took the keyboard";
    for (std::size_t presses = 1; presses <= 2; ++presses) {
        // The first to whatever has the keyboard, the second to the window.
        ASSERT_TRUE(m_desktop.PressKeys(presses == 1 ? 0 : m_desktop.MainWindow(), {"F1"}));
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return m_desktop.OpenedUrls().size() >= presses; }))
            << "F1 number " << presses << " opened nothing";
    }
    EXPECT_EQ(m_desktop.OpenedUrls(), (std::vector<std::string>{page, page}));
    EXPECT_TRUE(m_desktop.MessageBoxes().empty()) << "a message box over a help page that was found";
}

// Guards the Help command started from a folder without help.html: the page
// installed with the program goes to the desktop's opener, found from where
// the executable lies.
TEST_F(MenuAndHelp, F1ElsewhereHandsTheInstalledPageToTheDesktop)
{
    StartIn(m_desktop.PrivateFolder());
    const std::string page = FileUrl(
        std::filesystem::canonical(TEKRUM_TEST_PREFIX "/share/tekrumpalvo/help.html").string());
    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"F1"}));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return !m_desktop.OpenedUrls().empty(); }))
        << "F1 opened nothing";
    EXPECT_EQ(m_desktop.OpenedUrls(), std::vector<std::string>{page});
    EXPECT_TRUE(m_desktop.MessageBoxes().empty()) << "a message box over a help page that was found";
}

// Guards the Help command where neither the current folder nor the
// program's data folder has help.html: the message box with the program's
// caption shows over the window, Enter closes it, and the window takes
// clicks again.
TEST_F(MenuAndHelp, F1WithoutHelpHtmlShowsTheMessageAndTheProgramGoesOn)
{
    StartIn(m_desktop.PrivateFolder(), m_desktop.ProgramWithoutData());
    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"F1"}));
    std::vector<std::pair<unsigned long, QRect>> boxes;
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return !(boxes = m_desktop.MessageBoxes()).empty(); }))
        << "no window captioned TekRumPalvo beside the main window";
    ASSERT_EQ(boxes.size(), 1u);
    // Two names, not a structured binding: clang 14 cannot capture one in a lambda.
    const unsigned long box = boxes.front().first;
    const QRect boxRect = boxes.front().second;
    const auto window = m_desktop.Screen().MappedWindowRect(m_desktop.MainWindow());
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(window->intersects(boxRect)) << "the box is not over the main window";

    const QImage text = HelpMessageText();
    ASSERT_TRUE(m_desktop.WaitUntil(
        [&] { return FindPicture(m_desktop.Screen().Grab(boxRect), text).has_value(); }))
        << "the box does not show help.htmlを同じフォルダにおいてください。";
    EXPECT_TRUE(m_desktop.OpenedUrls().empty());

    ASSERT_TRUE(m_desktop.PressKeys(box, {"Return"}));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return m_desktop.MessageBoxes().empty(); }))
        << "Enter did not close the box";

    // A click the disabled window would have dropped.
    ASSERT_TRUE(m_desktop.ClickView(StartCarMiddle(4)));
    EXPECT_TRUE(m_desktop.WaitForView(FortuneShown)) << "no race after the box";
    EXPECT_TRUE(m_desktop.Program().Running()) << m_desktop.ProgramOutput();
}
