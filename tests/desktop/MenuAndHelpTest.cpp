#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <filesystem>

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

    // The program's windows named like the main window, other than it.
    std::vector<std::pair<unsigned long, QRect>> MessageBoxes() const
    {
        auto found = m_desktop.Windows("^TekRumPalvo$");
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [&](const auto& w) { return w.first == m_desktop.MainWindow(); }),
                    found.end());
        return found;
    }

    DesktopSession m_desktop;
};

}  // namespace

// Guards the menu's mnemonics on a real keyboard: Alt+F opens ﾌｧｲﾙ, X in it
// is ｱﾌﾟﾘｹｰｼｮﾝの終了, and the program ends normally.
TEST_F(MenuAndHelp, AltFThenXEndsTheProgramNormally)
{
    StartIn(m_desktop.Entry().folder);
    const std::size_t before = m_desktop.ProgramWindows().size();
    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"alt+f"}));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return m_desktop.ProgramWindows().size() > before; }))
        << "Alt+F opened no menu";
    ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"x"}));

    const auto status = m_desktop.Program().Wait(Patience);
    ASSERT_TRUE(status.has_value()) << "X in the ﾌｧｲﾙ menu did not end the program";
    EXPECT_TRUE(status->exited) << "signal " << status->signal << "\n" << m_desktop.ProgramOutput();
    EXPECT_EQ(status->code, 0) << m_desktop.ProgramOutput();
}

// Guards the Help command from the menu entry's folder: F1 hands the
// desktop's opener the file URL of help.html in the current folder, and no
// message box takes the keyboard, so a second F1 does the same.
TEST_F(MenuAndHelp, F1BesideHelpHtmlHandsItsFileUrlToTheDesktop)
{
    StartIn(m_desktop.Entry().folder);
    const std::string page = FileUrl(m_desktop.Entry().folder + "/help.html");
    for (std::size_t presses = 1; presses <= 2; ++presses) {
        ASSERT_TRUE(m_desktop.PressKeys(m_desktop.MainWindow(), {"F1"}));
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return m_desktop.OpenedUrls().size() >= presses; }))
            << "F1 number " << presses << " opened nothing";
    }
    EXPECT_EQ(m_desktop.OpenedUrls(), (std::vector<std::string>{page, page}));
    EXPECT_TRUE(MessageBoxes().empty()) << "a message box over a help page that was found";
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
    EXPECT_TRUE(MessageBoxes().empty()) << "a message box over a help page that was found";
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
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return !(boxes = MessageBoxes()).empty(); }))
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
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return MessageBoxes().empty(); }))
        << "Enter did not close the box";

    // A click the disabled window would have dropped.
    ASSERT_TRUE(m_desktop.ClickView(StartCarMiddle(4)));
    EXPECT_TRUE(m_desktop.WaitForView(FortuneShown)) << "no race after the box";
    EXPECT_TRUE(m_desktop.Program().Running()) << m_desktop.ProgramOutput();
}
