#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "ChildProcess.h"
#include "XvfbServer.h"

namespace {

using namespace std::chrono_literals;

constexpr int TrackWidth = 790;
constexpr int TrackHeight = 180;
// Rows above the first car and the first text: pure track in every picture the
// view shows.
constexpr int PlainTrackRows = 10;

constexpr QRgb Red = 0xFF0000;
constexpr QRgb DarkRed = 0xC80000;
constexpr QRgb Black = 0x000000;

std::optional<QImage> GrabScreen(const Environment& env, const std::string& dir)
{
    const std::string file = dir + "/screen.png";
    const auto status =
        RunTool({"import", "-silent", "-window", "root", "png:" + file}, env, 10s);
    if (!status || !status->exited || status->code != 0)
        return std::nullopt;
    QImage image(QString::fromStdString(file));
    if (image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
}

// Where the view's client area lies on the screen: where the track's top rows are.
std::optional<QPoint> FindTrack(const QImage& screen, const QImage& track)
{
    auto rgb = [](const QImage& i, int x, int y) { return i.pixel(x, y) & 0xFFFFFF; };
    for (int oy = 0; oy + TrackHeight <= screen.height() && oy < 300; ++oy)
        for (int ox = 0; ox + TrackWidth <= screen.width() && ox < 300; ++ox) {
            bool same = true;
            for (int y = 0; same && y < PlainTrackRows; ++y)
                for (int x = 0; same && x < TrackWidth; ++x)
                    same = rgb(screen, ox + x, oy + y) == rgb(track, x, y);
            if (same)
                return QPoint(ox, oy);
        }
    return std::nullopt;
}

// Pixels of colour c inside rect (view coordinates) where the track itself has
// another colour: what was drawn over the track.
int Ink(const QImage& screen, QPoint origin, const QImage& track, const QRect& rect, QRgb c)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if ((screen.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFF) == c &&
                (track.pixel(x, y) & 0xFFFFFF) != c)
                ++n;
    return n;
}

bool StartStripIsBareTrack(const QImage& screen, QPoint origin, const QImage& track)
{
    for (int y = 0; y < TrackHeight; ++y)
        for (int x = 0; x < 25; ++x)
            if ((screen.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFF) !=
                (track.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

QRect BoardRow(int place) { return QRect(200, 26 + 16 * place, 500, 16); }
const QRect HeadingRow(200, 10, 100, 16);
const QRect FortuneRow(30, 142, 700, 16);

// Polls the screen until what it shows passes check, the program ends or the time is up.
std::optional<QImage> WaitForScreen(const Environment& env, const std::string& dir,
                                    ChildProcess& program,
                                    const std::function<bool(const QImage&)>& check,
                                    std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline && program.Running()) {
        if (std::optional<QImage> screen = GrabScreen(env, dir); screen && check(*screen))
            return screen;
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

}  // namespace

// Guards the real X path that the offscreen tests cannot reach: the xcb
// platform, the fonts, a real input event, and presenting to a real server.
TEST(XvfbSmoke, ClickOnTopLaneRacesToBoardWithRedNameAndDarkRedFortune)
{
    const QImage track = QImage(TEKRUM_TRACK_PICTURE).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(track.isNull()) << TEKRUM_TRACK_PICTURE;

    XvfbServer server;
    ASSERT_TRUE(server.Running()) << server.Problem();
    TempDir home;
    const Environment env = server.ClientEnvironment(home.Path());
    ChildProcess program({TEKRUM_PROGRAM}, env);
    ASSERT_TRUE(program.Started());

    std::optional<QPoint> origin;
    const auto idle = WaitForScreen(
        env, home.Path(), program,
        [&](const QImage& s) { return (origin = FindTrack(s, track)).has_value(); }, 20s);
    ASSERT_TRUE(idle.has_value()) << "no track on the screen; the program said:\n"
                                  << program.Stderr();
    ASSERT_FALSE(StartStripIsBareTrack(*idle, *origin, track)) << "no cars at the start";
    ASSERT_EQ(Ink(*idle, *origin, track, FortuneRow, DarkRed), 0);

    // Racer 1's car, through the X server's input path.
    const std::string x = std::to_string(origin->x() + 12);
    const std::string y = std::to_string(origin->y() + 24);
    const auto clicked =
        RunTool({"xdotool", "mousemove", "--sync", x, y, "click", "1"}, env, 10s);
    ASSERT_TRUE(clicked && clicked->exited && clicked->code == 0);

    const auto board = WaitForScreen(
        env, home.Path(), program,
        [&](const QImage& s) { return Ink(s, *origin, track, FortuneRow, DarkRed) > 0; }, 30s);
    ASSERT_TRUE(board.has_value()) << "no fortune on the screen; the program said:\n"
                                   << program.Stderr();

    EXPECT_GT(Ink(*board, *origin, track, HeadingRow, Red), 0) << "the heading";
    int redRows = 0;
    for (int place = 1; place <= 6; ++place) {
        const int red = Ink(*board, *origin, track, BoardRow(place), Red);
        const int black = Ink(*board, *origin, track, BoardRow(place), Black);
        EXPECT_GT(red + black, 0) << "place " << place << " lists nobody";
        redRows += red > 0 ? 1 : 0;
    }
    EXPECT_EQ(redRows, 1) << "exactly the chosen racer's name is red";
    EXPECT_TRUE(StartStripIsBareTrack(*board, *origin, track)) << "the cars are gone";
    EXPECT_TRUE(program.Running()) << program.Stderr();
}
