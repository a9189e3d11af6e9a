// The yardstick for the program's racing CPU at its best: the smallest Qt 6
// window that races as the program does. The same race (the race library's
// rules and seed, one step every 10 ms on a precise QTimer), the same track
// and cars, and each tick only what the program puts on the screen: for each
// lane, one rectangle from the car's last square to its new one (the track
// restored, the car over it), put straight onto the X window with PutImage
// through the toolkit's own connection. No widget, no backing store, no
// off-screen picture of the whole window: a bare QWindow, and the rectangle
// built where the request reads it. It does not draw the result board.
// It knows nothing of being measured; bench/race_measure clicks it and
// watches it from outside, as it does the program and the naive window.
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "race/Race.h"

namespace {

constexpr int WindowWidth = 800;
constexpr int WindowHeight = 230;
constexpr int TrackTop = 20;  // the track's top edge in the window
constexpr int TrackWidth = 790;
constexpr int CarSize = 25;
constexpr int FirstCarTop = 10;  // in the track
constexpr std::uint32_t Background = 0xFFFFFFu;

int CarLeft(float position) { return static_cast<int>(position); }

class DirectWindow : public QWindow {
public:
    DirectWindow()
        : m_track(QImage(QStringLiteral(":/res/bitmap/130")).convertToFormat(QImage::Format_RGB32))
    {
        for (int k = 0; k < RacerCount; ++k)
            m_cars[static_cast<std::size_t>(k)] =
                QImage(QStringLiteral(":/res/bitmap/%1").arg(131 + k)).convertToFormat(QImage::Format_RGB32);
        setMinimumSize(QSize(WindowWidth, WindowHeight));
        setMaximumSize(QSize(WindowWidth, WindowHeight));
        resize(WindowWidth, WindowHeight);
        setTitle(QStringLiteral("direct window"));
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(static_cast<int>(RaceTickMilliseconds));
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
    }
    ~DirectWindow() override
    {
        if (m_gc != 0)
            xcb_free_gc(m_connection, m_gc);
    }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (!isExposed() || !Prepare())
            return;
        // The whole picture, in bands that each fit one request.
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(WindowWidth));
        const int band = std::max(1, static_cast<int>(m_maxPutBytes / (WindowWidth * 4)));
        for (int top = 0; top < WindowHeight; top += band) {
            const int height = std::min(band, WindowHeight - top);
            rows.assign(static_cast<std::size_t>(WindowWidth) * height, Background);
            for (int y = 0; y < height; ++y)
                Compose(rows.data() + static_cast<std::size_t>(WindowWidth) * y, 0, WindowWidth, top + y);
            PutRows(rows.data(), 0, top, WindowWidth, height);
        }
        xcb_flush(m_connection);
    }

    void mousePressEvent(QMouseEvent*) override
    {
        if (m_timer.isActive())
            return;
        // A click in the start strip, as racing by hand starts it.
        StartClick(m_race, m_random, 5, 20, static_cast<std::uint32_t>(std::time(nullptr)));
        m_timer.start();
    }

private:
    bool Prepare()
    {
        if (m_gc != 0)
            return true;
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        m_connection = x11 ? x11->connection() : nullptr;
        if (!m_connection)
            return false;
        m_window = static_cast<xcb_window_t>(winId());
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_window), nullptr);
        if (!geometry)
            return false;
        m_depth = geometry->depth;
        std::free(geometry);
        m_maxPutBytes = std::size_t(xcb_get_maximum_request_length(m_connection)) * 4 -
                        sizeof(xcb_put_image_request_t);
        m_gc = xcb_generate_id(m_connection);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(m_connection, m_gc, m_window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        return true;
    }

    // Pixels [left, left + width) of window row y as the race shows them now.
    void Compose(std::uint32_t* out, int left, int width, int y) const
    {
        const int trackY = y - TrackTop;
        if (trackY < 0 || trackY >= m_track.height())
            return;
        const int trackRight = std::min(left + width, TrackWidth);
        if (left < trackRight)
            std::memcpy(out, reinterpret_cast<const std::uint32_t*>(m_track.constScanLine(trackY)) + left,
                        std::size_t(trackRight - left) * 4);
        for (int k = 0; k < RacerCount; ++k) {
            const int carY = trackY - FirstCarTop - RaceRules::LanePitch * k;
            if (carY < 0 || carY >= CarSize)
                continue;
            const int carLeft = CarLeft(m_race.racers[static_cast<std::size_t>(k)].position);
            const int from = std::max(left, carLeft);
            const int to = std::min(left + width, carLeft + CarSize);
            if (from < to)
                std::memcpy(out + (from - left),
                            reinterpret_cast<const std::uint32_t*>(
                                m_cars[static_cast<std::size_t>(k)].constScanLine(carY)) +
                                (from - carLeft),
                            std::size_t(to - from) * 4);
        }
    }

    void Step()
    {
        std::array<int, RacerCount> before{};
        for (int k = 0; k < RacerCount; ++k)
            before[static_cast<std::size_t>(k)] = CarLeft(m_race.racers[static_cast<std::size_t>(k)].position);
        if (Tick(m_race, m_random))
            m_timer.stop();
        if (!isExposed() || !Prepare())
            return;
        for (int k = 0; k < RacerCount; ++k) {
            const int was = before[static_cast<std::size_t>(k)];
            const int now = CarLeft(m_race.racers[static_cast<std::size_t>(k)].position);
            // The car's last square and its new one, as one rectangle when
            // they overlap, as the program's changed rows make them.
            std::array<std::pair<int, int>, 2> spans{{{was, was + CarSize}, {now, now + CarSize}}};
            if (std::max(was, now) < std::min(was, now) + CarSize)
                spans = {{{std::min(was, now), std::max(was, now) + CarSize}, {0, 0}}};
            for (auto [from, to] : spans) {
                from = std::max(from, 0);
                to = std::min(to, WindowWidth);
                if (from < to)
                    PutLane(k, from, to - from);
            }
        }
        xcb_flush(m_connection);
    }

    void PutLane(int k, int left, int width)
    {
        const int top = TrackTop + FirstCarTop + RaceRules::LanePitch * k;
        m_rows.assign(static_cast<std::size_t>(width) * CarSize, Background);
        for (int y = 0; y < CarSize; ++y)
            Compose(m_rows.data() + static_cast<std::size_t>(width) * y, left, width, top + y);
        PutRows(m_rows.data(), left, top, width, CarSize);
    }

    void PutRows(const std::uint32_t* rows, int x, int y, int width, int height)
    {
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, m_depth,
                      static_cast<std::uint32_t>(width) * height * 4,
                      reinterpret_cast<const std::uint8_t*>(rows));
    }

    QImage m_track;
    std::array<QImage, RacerCount> m_cars;
    RaceState m_race{};
    RaceRandom m_random{};
    QTimer m_timer;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_gcontext_t m_gc = 0;
    std::uint8_t m_depth = 24;
    std::size_t m_maxPutBytes = 0;
    std::vector<std::uint32_t> m_rows;
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    DirectWindow window;
    window.show();
    return app.exec();
}
