/*
 * Runs the installed program as a Wayland client of a headless weston, both inside a private home
 * folder. The constructor reads the menu entry, builds the shared environment m_env and waits for
 * the compositor; a failure ends it early with the reason in m_problem. Start then launches the
 * program, and WaitForView takes screenshot after screenshot, finds the track in each and hands
 * the part showing the view to the caller's check.
 */
#include "WestonSession.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "ExpectedView.h"
#include "PictureSearch.h"

namespace {

using namespace std::chrono_literals;

// A bare name, not a path: Wayland looks it up in XDG_RUNTIME_DIR, so compositor and clients must
// share that folder.
constexpr const char* Socket = "tekrum-test";

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// True means only that the condition returned true. A condition that also does so to give up early
// leaves its caller to find out which case it was.
bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

}  // namespace

WestonSession::WestonSession()
{
    const auto entry = ReadMenuEntry(TEKRUM_TEST_PREFIX "/share/applications/" TEKRUM_APP_ID ".desktop");
    if (!entry) {
        m_problem = "no installed menu entry under " TEKRUM_TEST_PREFIX;
        return;
    }
    m_entry = *entry;

    const std::string home = m_home.Path();
    const std::string runtime = home + "/runtime";
    const std::string config = home + "/config";
    ::mkdir(runtime.c_str(), 0700);
    ::mkdir(config.c_str(), 0700);
    ::mkdir((home + "/shots").c_str(), 0700);
    m_env = CurrentEnvironment();
    // Without these names, nothing started from m_env is led to the display of the session the
    // tests run in.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        m_env.erase(name);
    m_env["HOME"] = home;
    m_env["XDG_RUNTIME_DIR"] = runtime;
    m_env["XDG_CONFIG_HOME"] = config;

    const std::string ini = home + "/weston.ini";
    if (!WriteFile(ini, "[shell]\npanel-position=none\nbackground-color=0xff000000\n")) {
        m_problem = "cannot write weston.ini";
        return;
    }
    // --debug lets the screenshooter in; the pixman renderer draws what it
    // reads back.
    m_compositor = std::make_unique<ChildProcess>(
        std::vector<std::string>{"weston", "--backend=headless-backend.so", "--use-pixman",
                                 "--width=1024", "--height=480", "--idle-time=0", "--debug",
                                 "--socket=" + std::string(Socket), "--config=" + ini},
        m_env);
    const std::string socket = runtime + "/" + Socket;
    // Either the socket appears or weston ends; the last Running() tells the two apart.
    if (!m_compositor->Started() || !WaitUntil([&] {
            return std::filesystem::exists(socket) || !m_compositor->Running();
        }) ||
        !m_compositor->Running()) {
        m_problem = "weston did not start: " + m_compositor->Stderr();
        return;
    }
    // Set only once weston listens, so the compositor itself starts without it while the program
    // and the screenshooter find it.
    m_env["WAYLAND_DISPLAY"] = Socket;
}

WestonSession::~WestonSession()
{
    // The program goes before its compositor.
    m_program.reset();
    m_compositor.reset();
}

bool WestonSession::Start(const std::map<std::string, std::string>& extraEnv)
{
    Environment env = m_env;
    env["QT_QPA_PLATFORM"] = "wayland";
    // Applied last, so a caller can replace any value, the platform included.
    for (const auto& [name, value] : extraEnv)
        env[name] = value;
    m_program = std::make_unique<ChildProcess>(std::vector<std::string>{m_entry.program}, env, -1,
                                               m_entry.folder);
    return m_program->Started();
}

std::string WestonSession::ProgramOutput() const
{
    // There is no compositor when the constructor stopped early, and no program before Start.
    const std::string compositor = m_compositor ? m_compositor->Stderr() : std::string();
    return (m_program ? m_program->Stdout() + m_program->Stderr() : std::string()) +
           "\n[weston]\n" + compositor;
}

std::optional<QImage> WestonSession::Screenshot() const
{
    // The screenshooter writes a file named after the time into its working
    // folder.
    const std::filesystem::path shots = m_home.Path() + "/shots";
    // Old pictures go first, so that an image found below comes from this run. With the error
    // code, a folder that cannot be opened gives an empty loop instead of an exception.
    std::error_code ignored;
    for (const auto& old : std::filesystem::directory_iterator(shots, ignored))
        std::filesystem::remove(old.path(), ignored);
    ChildProcess shooter({"weston-screenshooter"}, m_env, -1, shots.string());
    const auto status = shooter.Wait(30s);
    if (!status || !status->exited || status->code != 0)
        return std::nullopt;
    // The file's name is not known beforehand, so the first one that loads as an image is taken.
    for (const auto& shot : std::filesystem::directory_iterator(shots, ignored)) {
        QImage image(QString::fromStdString(shot.path().string()));
        if (!image.isNull())
            return image.convertToFormat(QImage::Format_RGB32);
    }
    return std::nullopt;
}

QImage WestonSession::Seen::View() const
{
    return screen.copy(QRect(viewOrigin, QSize(ExpectedView::TrackWidth, ExpectedView::TrackHeight)));
}

// Returns the last screenshot in which the track was found, even if the check refused it or time
// ran out, so callers must test the picture again if they need to know. It is empty if the track
// was never found. The wait stops early when the program is not running.
std::optional<WestonSession::Seen> WestonSession::WaitForView(
    const std::function<bool(const QImage&)>& check)
{
    // The top rows of the track, above every car and text, find the view.
    const QImage trackTop = ExpectedView::Track().copy(0, 0, ExpectedView::TrackWidth, 10);
    std::optional<Seen> last;
    WaitUntil([&] {
        if (!m_program || !m_program->Running())
            return true;
        const auto shot = Screenshot();
        if (!shot)
            return false;
        const auto origin = FindPicture(*shot, trackTop);
        if (!origin)
            return false;
        last = Seen{*shot, *origin};
        return check(last->View());
    });
    return last;
}

// Gives the smallest rectangle around all pixels that differ from the background, with alpha
// ignored on both sides. Differing pixels at (2,3) and (5,4) give x 2, y 3, width 4, height 2; an
// image of pure background gives a null rectangle.
QRect NonBackground(const QImage& image, QRgb background)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000) != (background | 0xFF000000))
                found |= QRect(x, y, 1, 1);
    return found;
}
