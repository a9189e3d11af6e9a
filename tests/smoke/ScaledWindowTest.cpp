#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <optional>
#include <thread>

#include "ChildProcess.h"
#include "PrivateHome.h"
#include "XvfbServer.h"

namespace {

using namespace std::chrono_literals;

constexpr int Scale = 2;
constexpr int TrackWidth = 790;
constexpr int TrackHeight = 180;
// Rows above the first car and the first text: pure track in the idle scene.
constexpr int PlainTrackRows = 10;

std::optional<QImage> GrabScreen(const Environment& env, const std::string& dir)
{
    const std::string file = dir + "/screen.png";
    const auto status = RunTool({"import", "-silent", "-window", "root", "png:" + file}, env, 10s);
    if (!status || !status->exited || status->code != 0)
        return std::nullopt;
    QImage image(QString::fromStdString(file));
    if (image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
}

// The track's top rows, each of its pixels a Scale x Scale square of the screen.
std::optional<QPoint> FindScaledTrack(const QImage& screen, const QImage& track)
{
    auto rgb = [](const QImage& i, int x, int y) { return i.pixel(x, y) & 0xFFFFFF; };
    for (int oy = 0; oy + TrackHeight * Scale <= screen.height() && oy < 300; ++oy)
        for (int ox = 0; ox + TrackWidth * Scale <= screen.width() && ox < 300; ++ox) {
            bool same = true;
            for (int y = 0; same && y < PlainTrackRows * Scale; ++y)
                for (int x = 0; same && x < TrackWidth * Scale; ++x)
                    same = rgb(screen, ox + x, oy + y) == rgb(track, x / Scale, y / Scale);
            if (same)
                return QPoint(ox, oy);
        }
    return std::nullopt;
}

}  // namespace

// Guards the scene on a high-density screen: at a scale factor of 2 the
// window is twice the size, and the whole view (cars, names, prompt) is its
// own picture with every pixel a 2 x 2 square: enlarged by nearest
// neighbour, never smoothed into blur.
TEST(ScaledWindow, AtScaleFactorTwoTheViewIsPixelDoubledAndSharp)
{
    const QImage track = QImage(TEKRUM_TRACK_PICTURE).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(track.isNull()) << TEKRUM_TRACK_PICTURE;
    // A build machine has no display tools: the test is skipped there, and
    // only there.
    if (!ToolSucceeds({"/bin/sh", "-c", "command -v Xvfb && command -v import"},
                      CurrentEnvironment(), 10s))
        GTEST_SKIP() << "no Xvfb or no ImageMagick's import on this machine";
    XvfbServer server("1800x700x24");
    ASSERT_TRUE(server.Running()) << server.Problem();
    const PrivateHome home;
    Environment env = server.ClientEnvironment(home);
    env["QT_SCALE_FACTOR"] = "2";
    ChildProcess program({TEKRUM_PROGRAM}, env);
    ASSERT_TRUE(program.Started());

    std::optional<QImage> screen;
    std::optional<QPoint> origin;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!origin && program.Running() && std::chrono::steady_clock::now() < deadline) {
        screen = GrabScreen(env, home.Path());
        if (screen)
            origin = FindScaledTrack(*screen, track);
        if (!origin)
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(origin.has_value()) << "no doubled track on the screen; the program said:\n"
                                    << program.Stderr();

    std::string geometry;
    const auto found = RunTool({"sh", "-c", "xdotool getwindowgeometry $(xdotool search --onlyvisible --name '^TekRumPalvo$' | head -n 1)"},
                               env, 10s, &geometry);
    ASSERT_TRUE(found && found->exited && found->code == 0) << geometry;
    EXPECT_NE(geometry.find("Geometry: 1600x460"), std::string::npos) << geometry;

    int blurred = 0;
    for (int y = 0; y < TrackHeight; ++y)
        for (int x = 0; x < TrackWidth; ++x) {
            const int sx = origin->x() + x * Scale;
            const int sy = origin->y() + y * Scale;
            const QRgb pixel = screen->pixel(sx, sy);
            if (screen->pixel(sx + 1, sy) != pixel || screen->pixel(sx, sy + 1) != pixel ||
                screen->pixel(sx + 1, sy + 1) != pixel)
                ++blurred;
        }
    EXPECT_EQ(blurred, 0) << "scene pixels that are not 2 x 2 squares";
    program.Stop();
}
