#include "DesktopSession.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ExpectedView.h"

namespace {

using namespace std::chrono_literals;

// Rows above the first car and the first text: pure track in every picture
// the view shows.
constexpr int PlainTrackRows = 10;
// How far inside its window the view may start: the menu bar and an edge.
constexpr int MaxViewInset = 60;

std::string ValueOf(const std::string& text, const std::string& key)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return {};
}

}  // namespace

std::optional<MenuEntry> ReadMenuEntry(const std::string& desktopFile)
{
    const std::string text = ReadWholeFile(desktopFile);
    std::string exec = ValueOf(text, "Exec");
    // The entry hands the program at most one file, as %f.
    if (const auto field = exec.find(" %f"); field != std::string::npos)
        exec.erase(field);
    if (exec.empty())
        return std::nullopt;
    // The entry names no working folder; a start "from the entry's folder" is
    // one beside the installed help.html, <prefix>/share/tekrumpalvo, which
    // lies two levels above the program's <prefix>/bin.
    std::string folder = ValueOf(text, "Path");
    if (folder.empty()) {
        const auto bin = exec.rfind('/');
        const auto prefix = bin == std::string::npos ? bin : exec.rfind('/', bin - 1);
        if (prefix == std::string::npos)
            return std::nullopt;
        folder = exec.substr(0, prefix) + "/share/tekrumpalvo";
    }
    return MenuEntry{exec, folder};
}

std::optional<MenuEntry> InstalledMenuEntry(std::string& problem)
{
    auto entry = ReadMenuEntry(TEKRUM_TEST_PREFIX "/share/applications/" TEKRUM_APP_ID ".desktop");
    if (!entry)
        problem = "no installed menu entry under " TEKRUM_TEST_PREFIX;
    return entry;
}

bool WaitPatiently(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

DesktopSession::DesktopSession(const std::vector<std::string>& serverOptions)
    : m_server("1024x768x24", serverOptions), m_screen(m_server.Display())
{
    if (!m_server.Running()) {
        m_problem = m_server.Problem();
        return;
    }
    if (!m_screen.Connected()) {
        m_problem = "no connection to " + m_server.Display();
        return;
    }
    const auto entry = InstalledMenuEntry(m_problem);
    if (!entry)
        return;
    m_entry = *entry;

    const std::string home = m_home.Path();
    m_env = m_server.ClientEnvironment(m_home);
    ::mkdir((home + "/bin").c_str(), 0700);
    ::mkdir(PrivateFolder().c_str(), 0700);
    // The desktop's opener, found first on the path as the toolkit looks for it.
    const std::string opener = "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + home + "/opened.log'\n";
    if (!WriteWholeFile(home + "/bin/xdg-open", opener, 0700)) {
        m_problem = "cannot write the stand-in opener";
        return;
    }
    m_env["PATH"] = home + "/bin:" + m_env["PATH"];
}

DesktopSession::~DesktopSession() = default;

void DesktopSession::KillServer()
{
    m_screen.Close();
    if (m_server.Pid() > 0)
        ::kill(m_server.Pid(), SIGKILL);
}

bool DesktopSession::StartWindowManager(const std::string& configFile)
{
    std::vector<std::string> argv = {"openbox"};
    if (!configFile.empty())
        argv.insert(argv.end(), {"--config-file", configFile});
    m_windowManager = std::make_unique<ChildProcess>(argv, m_env);
    if (!m_windowManager->Started())
        return false;
    // A window manager announces itself on the root window once it runs,
    // and takes in new windows a while later: on a busy machine, long enough
    // for the program's window to be lost in between.
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!m_screen.WindowManagerRunning()) {
        if (std::chrono::steady_clock::now() >= deadline || !m_windowManager->Running())
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return m_screen.WindowManagerTakesInWindows(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                              std::chrono::steady_clock::now()));
}

bool DesktopSession::ReconfigureWindowManager()
{
    return m_windowManager && Tool({"openbox", "--reconfigure"});
}

bool DesktopSession::Start(const std::string& folder, const std::vector<std::string>& arguments,
                           const std::string& program, std::chrono::milliseconds patience)
{
    std::vector<std::string> argv{program.empty() ? m_entry.program : program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildOptions options;
    options.workingDir = folder;
    m_program = std::make_unique<ChildProcess>(argv, m_env, options);
    if (!m_program->Started())
        return false;
    return LocateView(patience);
}

bool DesktopSession::LocateView(std::chrono::milliseconds patience)
{
    return WaitUntil([&] {
        const auto found = Windows("^TekRumPalvo$");
        if (found.size() != 1)
            return false;
        m_mainWindow = found.front().first;
        const auto origin = FindTrack(found.front().second);
        if (origin)
            m_viewOrigin = *origin;
        return origin.has_value();
    }, patience);
}

std::string DesktopSession::ProgramWithoutData() const
{
    namespace fs = std::filesystem;
    const fs::path bin = fs::path(m_home.Path()) / "bare" / "bin";
    fs::create_directories(bin);
    const fs::path copy = bin / fs::path(m_entry.program).filename();
    fs::copy_file(m_entry.program, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

std::string DesktopSession::ProgramOutput() const
{
    return m_program ? m_program->Stdout() + m_program->Stderr() : std::string();
}

std::optional<QPoint> DesktopSession::FindTrack(const QRect& window) const
{
    const QImage shown = m_screen.Grab(window);
    const QImage track = ExpectedView::Track();
    for (int oy = 0; oy <= MaxViewInset; ++oy)
        for (int ox = 0; ox <= MaxViewInset && ox + track.width() <= shown.width(); ++ox) {
            bool same = oy + PlainTrackRows <= shown.height();
            for (int y = 0; same && y < PlainTrackRows; ++y)
                for (int x = 0; same && x < track.width(); ++x)
                    same = (shown.pixel(ox + x, oy + y) & 0xFFFFFF) == (track.pixel(x, y) & 0xFFFFFF);
            if (same)
                return window.topLeft() + QPoint(ox, oy);
        }
    return std::nullopt;
}

QImage DesktopSession::View() const
{
    return m_screen.Grab(QRect(m_viewOrigin, QSize(ExpectedView::TrackWidth, ExpectedView::TrackHeight)));
}

bool DesktopSession::WaitUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline || (m_program && !m_program->Running()))
            return false;
        // The program is another process: give it the processor between looks.
        std::this_thread::sleep_for(10ms);
    }
}

std::optional<QImage> DesktopSession::WaitForView(const std::function<bool(const QImage&)>& check,
                                                  std::chrono::milliseconds timeout)
{
    std::optional<QImage> seen;
    const bool ok = WaitUntil(
        [&] {
            seen = View();
            return check(*seen);
        },
        timeout);
    return ok ? seen : std::nullopt;
}

bool DesktopSession::Tool(const std::vector<std::string>& argv, std::string* output) const
{
    return ToolSucceeds(argv, m_env, 30s, output);
}

bool DesktopSession::ClickView(QPoint viewPoint)
{
    const QPoint p = viewPoint + m_viewOrigin;
    return Tool({"xdotool", "mousemove", "--sync", std::to_string(p.x()), std::to_string(p.y()),
                 "click", "1"});
}

bool DesktopSession::PressKeys(unsigned long window, const std::vector<std::string>& keys)
{
    std::vector<std::string> argv = {"xdotool"};
    if (window != 0)
        argv.insert(argv.end(), {"windowfocus", "--sync", std::to_string(window)});
    for (const std::string& k : keys) {
        argv.push_back("key");
        argv.push_back("--clearmodifiers");
        argv.push_back(k);
    }
    return Tool(argv);
}

unsigned long DesktopSession::FocusedWindow() const
{
    std::string output;
    if (!Tool({"xdotool", "getwindowfocus"}, &output))
        return 0;
    try {
        return std::stoul(output);
    } catch (const std::exception&) {
        return 0;
    }
}

bool DesktopSession::OpenMenu(const std::string& key)
{
    // The menu is a window that was not there before the key; counting the
    // windows instead misses it while a box that has just closed is still
    // going away.
    const std::vector<unsigned long> before = ProgramWindows();
    const auto opened = [&] {
        for (const unsigned long id : ProgramWindows())
            if (std::find(before.begin(), before.end(), id) == before.end())
                return true;
        return false;
    };
    // On a loaded machine a key sent just as the main window takes the
    // keyboard back from a closed box can be lost; a menu that does not come
    // is asked for again, a few times.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (PressKeys(m_mainWindow, {key}) && WaitUntil(opened, 10s))
            return true;
    return false;
}

bool DesktopSession::TypeText(unsigned long window, const std::string& text)
{
    return Tool({"xdotool", "windowfocus", "--sync", std::to_string(window), "type", "--delay", "5",
                 text});
}

std::vector<unsigned long> DesktopSession::Search(const std::vector<std::string>& criteria) const
{
    std::vector<std::string> argv = {"xdotool", "search", "--onlyvisible"};
    argv.insert(argv.end(), criteria.begin(), criteria.end());
    std::string output;
    // xdotool ends with 1 when nothing matches.
    Tool(argv, &output);
    std::vector<unsigned long> ids;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            ids.push_back(std::stoul(line));
    return ids;
}

std::vector<std::pair<unsigned long, QRect>> DesktopSession::Windows(
    const std::string& namePattern) const
{
    std::vector<std::pair<unsigned long, QRect>> found;
    for (const unsigned long id : Search({"--name", namePattern}))
        if (const auto rect = m_screen.MappedWindowRect(id))
            found.emplace_back(id, *rect);
    return found;
}

std::vector<unsigned long> DesktopSession::ProgramWindows() const
{
    std::vector<unsigned long> found;
    for (const unsigned long id : Search({"--class", TEKRUM_APP_ID}))
        if (m_screen.MappedWindowRect(id))
            found.push_back(id);
    return found;
}

std::vector<std::pair<unsigned long, QRect>> DesktopSession::MessageBoxes() const
{
    auto found = Windows("^TekRumPalvo$");
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const auto& w) { return w.first == m_mainWindow; }),
                found.end());
    return found;
}

std::vector<std::string> DesktopSession::OpenedUrls() const
{
    std::vector<std::string> urls;
    std::istringstream in(ReadWholeFile(m_home.Path() + "/opened.log"));
    // A line counts once the opener has written all of it.
    for (std::string line; std::getline(in, line) && !in.eof();)
        urls.push_back(line);
    return urls;
}
