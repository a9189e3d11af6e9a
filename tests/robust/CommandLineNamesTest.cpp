#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Sandbox.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace std::chrono_literals;

struct Seen {
    int windows = 0;        // visible windows with the program's caption
    std::string geometry;   // of the first one
    bool answered = false;
};

// Waits for the program's first window, notes what shows, and presses Return
// in it, as a user would to close a message box.
Seen AnswerTheBox(const Environment& display)
{
    Seen seen;
    std::string ids;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        RunTool({"xdotool", "search", "--onlyvisible", "--name", "^TekRumPalvo$"}, display, 5s,
                &ids);
        if (ids.find_first_of("0123456789") != std::string::npos)
            break;
        std::this_thread::sleep_for(20ms);  // until the window shows
    }
    std::istringstream lines(ids);
    std::string first;
    for (std::string id; lines >> id; ++seen.windows)
        if (first.empty())
            first = id;
    if (first.empty())
        return seen;
    std::string geometry;
    RunTool({"xdotool", "getwindowgeometry", first}, display, 5s, &geometry);
    const auto at = geometry.find("Geometry: ");
    seen.geometry = at == std::string::npos ? geometry : geometry.substr(at + 10, geometry.find('\n', at) - at - 10);
    // Without a window manager nothing gives the box the keyboard.
    RunTool({"xdotool", "windowfocus", "--sync", first}, display, 5s);
    seen.answered = ToolSucceeds({"xdotool", "key", "Return"}, display, 5s);
    return seen;
}

struct NameCase {
    const char* what;
    std::vector<std::string> arguments;
    bool unprivileged = false;
};

}  // namespace

// A name on the command line that cannot be opened (missing, a folder, not
// readable, a dangling link, too long for the file system, not UTF-8, also
// after the print switch), given to the real program on a display: one window
// comes, the file-error box (its text is the in-process tests' business), and
// once it is answered the program ends with exit code 0 without a main
// window, its profile written without the name, nothing else touched. Guards
// against a name that crashes or hangs the process, opens the main window
// anyway, or costs the user a file.
TEST(CommandLineNames, ANameThatCannotBeOpenedGetsOneBoxAndTheProgramEnds)
{
    const XvfbServer server;
    if (!server.Running())
        GTEST_SKIP() << server.Problem();
    Environment display;
    display["PATH"] = "/usr/local/bin:/usr/bin:/bin";
    display["DISPLAY"] = server.Display();
    if (!RunTool({"xdotool", "version"}, display, 5s))
        GTEST_SKIP() << "no xdotool";

    const Sandbox box;
    const std::string docs = box.Root() + "/docs";
    box.Write("docs/secret", "not for everyone\n", 0200);
    std::filesystem::create_symlink(docs + "/gone", docs + "/dangling");
    std::string longPath = docs;
    while (longPath.size() <= PATH_MAX)
        longPath += "/" + std::string(200, 'p');
    const NameCase cases[] = {
        {"missing", {docs + "/missing"}},
        {"a folder", {docs}},
        {"not readable", {docs + "/secret"}, true},
        {"a dangling link", {docs + "/dangling"}},
        {"a name too long", {docs + "/" + std::string(NAME_MAX + 1, 'n')}},
        {"a path too long", {longPath}},
        {"not UTF-8", {docs + "/caf\xe9-\xff"}},
        {"missing, to print", {"-p", docs + "/missing"}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(box.Root() + "/config/Local AppWizard-Generated Applications/TekRumPalvo.conf");
        const FolderSnapshot before = box.Snapshot();
        Launch launch = box.LaunchWith(c.arguments);
        launch.environment.erase("QT_QPA_PLATFORM");
        launch.environment["DISPLAY"] = server.Display();
        launch.unprivileged = c.unprivileged;
        Seen seen;
        const Ending ending = box.Run(launch, [&] { seen = AnswerTheBox(display); });
        EXPECT_TRUE(EndedWithExitCodeZero(ending));
        EXPECT_EQ(seen.windows, 1) << "windows with the program's caption";
        EXPECT_NE(seen.geometry, "800x230") << "the main window came";
        EXPECT_TRUE(seen.answered);
        EXPECT_EQ(box.Read(std::string("config/") + Sandbox::Profile).find("File1"), std::string::npos);
        const std::vector<std::string> changes =
            before.ChangesIn(box.Snapshot(), box.ProfileAndItsFolders("config"));
        EXPECT_TRUE(changes.empty()) << changes.front();
    }
}
