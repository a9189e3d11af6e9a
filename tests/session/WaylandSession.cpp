#include "WaylandSession.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "ExpectedView.h"
#include "PictureSearch.h"

using namespace std::chrono_literals;

namespace {

// The compositor's output, at the X screen's origin; below it a strip of the
// X screen that is no part of it.
constexpr int OutputWidth = 1024;
constexpr int OutputHeight = 480;
constexpr const char* InputScreen = "1024x520x24";

}  // namespace

WaylandSession::WaylandSession(Input input, Compositor compositor)
    : m_input(input == Input::ThroughX || compositor == Compositor::Mutter
                  ? std::make_unique<XvfbServer>(InputScreen)
                  : nullptr)
{
    if (m_input && !m_input->Running()) {
        m_problem = "no X server for the compositor's input: " + m_input->Problem();
        return;
    }
    const std::string xDisplay = m_input ? m_input->Display() : std::string();
    if (compositor == Compositor::Mutter) {
        m_inputScreen = std::make_unique<XScreen>(xDisplay);
        m_mutter = std::make_unique<MutterServer>(m_home, xDisplay);
        m_problem = !m_inputScreen->Connected() ? "no connection to the X server mutter shows on"
                                                : m_mutter->Problem();
    } else {
        m_weston = std::make_unique<WestonServer>(m_home, xDisplay,
                                                  compositor == Compositor::WestonKiosk ? "kiosk-shell.so" : "");
        m_problem = m_weston->Problem();
    }
    if (!m_problem.empty())
        return;
    const auto entry = InstalledMenuEntry(m_problem);
    if (!entry)
        return;
    m_entry = *entry;
    ::mkdir((m_home.Path() + "/shots").c_str(), 0700);
    m_env = m_mutter ? m_mutter->ClientEnvironment() : m_weston->ClientEnvironment();
}

WaylandSession::~WaylandSession() = default;

bool WaylandSession::Start(const std::map<std::string, std::string>& extraEnv)
{
    Environment env = m_env;
    env["QT_QPA_PLATFORM"] = "wayland";
    for (const auto& [name, value] : extraEnv)
        env[name] = value;
    ChildOptions options;
    options.workingDir = m_entry.folder;
    m_program = std::make_unique<ChildProcess>(std::vector<std::string>{m_entry.program}, env,
                                               options);
    return m_program->Started();
}

bool WaylandSession::Pointer(const std::vector<std::string>& xdotoolArguments, Entry entry) const
{
    if (!m_input)
        return false;
    // weston's X11 backend moves its pointer by how far the X pointer moved
    // since the last event it took, and takes the X pointer's place as it is
    // only when the pointer comes into its window; an event it missed (one
    // from before its output was there) leaves its pointer off by as much for
    // good. So the pointer leaves the output first and comes in where the
    // arguments first move it.
    std::vector<std::string> argv = {"xdotool"};
    if (entry == Entry::Fresh)
        argv.insert(argv.end(), {"mousemove", "0", std::to_string(OutputHeight + 20)});
    argv.insert(argv.end(), xdotoolArguments.begin(), xdotoolArguments.end());
    return ToolSucceeds(argv, m_input->ClientEnvironment(), 30s);
}

std::string WaylandSession::ProgramOutput() const
{
    return (m_program ? m_program->Stdout() + m_program->Stderr() : std::string()) +
           (m_mutter ? "\n[mutter]\n" + m_mutter->Log() : m_weston ? "\n[weston]\n" + m_weston->Log() : std::string());
}

std::optional<QImage> WaylandSession::Screenshot() const
{
    // mutter shows its output in a window at the X screen's origin.
    if (m_mutter)
        return m_inputScreen->Grab(QRect(0, 0, OutputWidth, OutputHeight));
    // The screenshooter writes a file named after the time into its working
    // folder.
    const std::filesystem::path shots = m_home.Path() + "/shots";
    std::error_code ignored;
    for (const auto& old : std::filesystem::directory_iterator(shots, ignored))
        std::filesystem::remove(old.path(), ignored);
    ChildOptions options;
    options.workingDir = shots.string();
    ChildProcess shooter({"weston-screenshooter"}, m_env, options);
    const auto status = shooter.Wait(30s);
    if (!status || !status->exited || status->code != 0)
        return std::nullopt;
    for (const auto& shot : std::filesystem::directory_iterator(shots, ignored)) {
        QImage image(QString::fromStdString(shot.path().string()));
        if (!image.isNull())
            return image.convertToFormat(QImage::Format_RGB32);
    }
    return std::nullopt;
}

std::optional<QImage> WaylandSession::Desktop() const
{
    std::optional<QImage> shot;
    const bool shown = WaitPatiently([&] {
        shot = Screenshot();
        return shot && (m_weston || NonBackground(*shot, 0xFF000000).isValid());
    });
    return shown ? shot : std::nullopt;
}

QImage WaylandSession::Seen::View() const
{
    return screen.copy(QRect(viewOrigin, QSize(ExpectedView::TrackWidth, ExpectedView::TrackHeight)));
}

std::optional<WaylandSession::Seen> WaylandSession::WaitForView(
    const std::function<bool(const QImage&)>& check)
{
    // The top rows of the track, above every car and text, find the view.
    const QImage trackTop = ExpectedView::Track().copy(0, 0, ExpectedView::TrackWidth, 10);
    std::optional<Seen> last;
    WaitPatiently([&] {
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

QRect NonBackground(const QImage& image, QRgb background)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000) != (background | 0xFF000000))
                found |= QRect(x, y, 1, 1);
    return found;
}
