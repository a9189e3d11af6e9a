// Start-up to the first paint on the screen, and resident memory once that
// paint has settled, of a program against a yardstick program, both started
// as whole processes on the X server in DISPLAY, alternately, many times.
//
// Everything is watched from outside, the same way for both: the time runs
// from just before the process is started; the server reports the program's top-level window
// being mapped (SubstructureNotify on the root) and every change of the
// screen (a Damage object on the root), and after each change the window's
// rectangle is read back (GetImage) and compared with what the screen showed
// there before the program started. The first paint is on the screen when
// that rectangle first holds the picture it keeps once nothing changes any
// more for the settle time. Then VmRSS is read from /proc (not Pss, which
// depends on what other processes share).
//
// Every round starts each program once; a ratio is taken within each round,
// launch against launch, and reported as the median of the rounds with its
// interquartile range.
//
// Usage: startup_measure [--runs=N] [--settle-ms=MS] [--workdir=DIR]
//                        [--summary=FILE] PROGRAM YARDSTICK [OTHER...]
// Each program runs in DIR (default: the current folder) with a private HOME
// and XDG folders made for this run, and is ended with SIGTERM. Other programs
// are measured in the same rounds and set against the yardstick too.
// Run it through bench/measure-startup, which starts an Xvfb server of its own.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/PrivateHome.h"

namespace {

struct Options {
    int runs = 20;
    int settleMs = 500;
    int timeoutMs = 30000;
    std::string workdir = ".";
    std::string summary;
    std::vector<std::string> programs;
};

struct Launch {
    double mappedMs = 0;
    double firstChangeMs = 0;
    double firstPaintMs = 0;  // the settled picture complete on the screen
    long rssKb = 0;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "startup_measure: %s\n", why.c_str());
    std::exit(1);
}

long ProcKb(long pid, const char* file, const char* key)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    const std::string_view wanted = key;
    while (std::getline(in, line)) {
        if (line.compare(0, wanted.size(), wanted) == 0)
            return std::atol(line.c_str() + wanted.size());
    }
    return -1;
}

class Screen {
public:
    Screen()
    {
        int screenNumber = 0;
        m_conn = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_conn))
            Fail("cannot connect to the X server in DISPLAY");
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_conn));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        m_size = {0, 0, it.data->width_in_pixels, it.data->height_in_pixels};

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_conn, &xcb_damage_id);
        if (!damage || !damage->present)
            Fail("the X server has no Damage extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_conn, xcb_damage_query_version(m_conn, 1, 1), nullptr));

        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        m_damage = xcb_generate_id(m_conn);
        xcb_damage_create(m_conn, m_damage, m_root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        m_background = Read(m_size);
    }
    ~Screen() { xcb_disconnect(m_conn); }

    // The pixels of a rectangle of the root window, as the screen shows them.
    std::vector<uint8_t> Read(Rect r)
    {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            m_conn,
            xcb_get_image(m_conn, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<int16_t>(r.x),
                          static_cast<int16_t>(r.y), static_cast<uint16_t>(r.width),
                          static_cast<uint16_t>(r.height), ~0u),
            nullptr);
        if (!reply)
            Fail("GetImage failed");
        const uint8_t* data = xcb_get_image_data(reply);
        std::vector<uint8_t> pixels(data, data + xcb_get_image_data_length(reply));
        free(reply);
        return pixels;
    }

    // The background as it was before any program ran, over a rectangle.
    std::vector<uint8_t> Background(Rect r)
    {
        const std::size_t bytesPerPixel = m_background.size() /
                                          (static_cast<std::size_t>(m_size.width) * m_size.height);
        std::vector<uint8_t> part;
        for (int row = r.y; row < r.y + r.height; ++row) {
            const auto from = m_background.begin() +
                              static_cast<std::ptrdiff_t>((static_cast<std::size_t>(row) * m_size.width + r.x) *
                                                          bytesPerPixel);
            part.insert(part.end(), from, from + static_cast<std::ptrdiff_t>(r.width * bytesPerPixel));
        }
        return part;
    }

    Rect Clip(Rect r) const
    {
        const int right = std::min(r.x + r.width, m_size.width);
        const int bottom = std::min(r.y + r.height, m_size.height);
        r.x = std::max(0, r.x);
        r.y = std::max(0, r.y);
        r.width = std::max(0, right - r.x);
        r.height = std::max(0, bottom - r.y);
        return r;
    }

    // Waits up to ms for events; false when none came.
    bool Wait(int ms)
    {
        pollfd fd{xcb_get_file_descriptor(m_conn), POLLIN, 0};
        const int n = poll(&fd, 1, std::max(0, ms));
        if (xcb_connection_has_error(m_conn))
            Fail("lost the X server");
        return n > 0;
    }

    xcb_generic_event_t* Next() { return xcb_poll_for_event(m_conn); }

    void Rearm() { xcb_damage_subtract(m_conn, m_damage, XCB_NONE, XCB_NONE); }

    // Every request so far has been handled and its events have arrived.
    void Sync() { free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr)); }

    xcb_window_t Root() const { return m_root; }
    uint8_t DamageEvent() const { return m_damageEvent; }

private:
    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
    Rect m_size;
    uint8_t m_damageEvent = 0;
    xcb_damage_damage_t m_damage = 0;
    std::vector<uint8_t> m_background;
};

// The environment of the caller, without another display or toolkit platform,
// with the private home. The home is shared by every launch of a run so that
// the first launch leaves whatever caches a user's home would hold.
Environment ChildEnvironment(const PrivateHome& home)
{
    Environment env = CurrentEnvironment();
    env.erase("QT_QPA_PLATFORM");
    env.erase("WAYLAND_DISPLAY");
    for (const auto& [name, value] : home.Variables())
        env[name] = value;
    return env;
}

uint64_t Hash(const std::vector<uint8_t>& pixels)
{
    uint64_t h = 1469598103934665603ull;
    for (const uint8_t b : pixels)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

Launch Measure(Screen& screen, const std::string& program, const Options& options,
               const Environment& env)
{
    ChildOptions where;
    where.workingDir = options.workdir;
    where.mergeOutput = true;
    const double startMs = NowMs();
    ChildProcess child({program}, env, where);
    if (!child.Started())
        Fail("cannot start " + program);
    const double deadline = startMs + options.timeoutMs;

    std::map<xcb_window_t, Rect> windows;  // the root's children and where they lie
    xcb_window_t target = 0;
    Rect area;
    std::vector<uint8_t> background;
    std::vector<std::pair<double, uint64_t>> pictures;  // each change of the window's area
    Launch launch;
    double lastChange = 0;
    bool destroyed = false;

    const auto look = [&](double when) {
        std::vector<uint8_t> now = screen.Read(area);
        const uint64_t hash = Hash(now);
        if (launch.firstChangeMs == 0 && now != background)
            launch.firstChangeMs = when - startMs;
        if (launch.firstChangeMs != 0 && (pictures.empty() || pictures.back().second != hash)) {
            pictures.emplace_back(when, hash);
            lastChange = when;
        }
    };

    const auto handle = [&](xcb_generic_event_t* event) {
        const uint8_t type = event->response_type & 0x7f;
        const double when = NowMs();
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (e->parent == screen.Root())
                windows[e->window] = {e->x, e->y, e->width, e->height};
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (windows.count(e->window))
                windows[e->window] = {e->x, e->y, e->width, e->height};
            if (e->window == target) {
                area = screen.Clip(windows[e->window]);
                background = screen.Background(area);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (!target && !e->override_redirect && windows.count(e->window)) {
                target = e->window;
                area = screen.Clip(windows[e->window]);
                background = screen.Background(area);
                launch.mappedMs = when - startMs;
                look(when);  // in case its picture came before the map was reported
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            windows.erase(e->window);
            if (e->window == target)
                destroyed = true;
        } else if (type == screen.DamageEvent()) {
            screen.Rearm();
            if (target && !destroyed)
                look(when);
        }
        free(event);
    };

    const auto pump = [&](int ms) {
        bool any = false;
        for (;;) {
            while (xcb_generic_event_t* event = screen.Next()) {
                handle(event);
                any = true;
            }
            if (any || !screen.Wait(ms))
                return any;
        }
    };

    // Until the picture has stood still for the settle time.
    for (;;) {
        const double now = NowMs();
        if (now > deadline)
            break;
        if (launch.firstChangeMs != 0 && now - lastChange >= options.settleMs)
            break;
        const double until = launch.firstChangeMs != 0 ? lastChange + options.settleMs : deadline;
        pump(static_cast<int>(std::max(1.0, until - now)));
        if (!child.Running())
            Fail(program + " ended before its window had settled; it said:\n" + child.Output());
    }
    if (launch.firstChangeMs == 0) {
        child.Stop();
        Fail(program + " showed no window within " + std::to_string(options.timeoutMs) + " ms");
    }

    const uint64_t settled = Hash(screen.Read(area));
    for (const auto& [when, hash] : pictures) {
        if (hash == settled) {
            launch.firstPaintMs = when - startMs;
            break;
        }
    }
    if (launch.firstPaintMs == 0)
        launch.firstPaintMs = lastChange - startMs;
    launch.rssKb = ProcKb(child.Pid(), "status", "VmRSS:");

    child.Stop();
    // The next launch starts on an empty screen, with no event of this one left.
    const double gone = NowMs() + options.timeoutMs;
    while (!destroyed && NowMs() < gone)
        pump(100);
    screen.Sync();
    pump(0);
    screen.Rearm();
    if (screen.Read(area) != background)
        Fail(program + " left its picture on the screen");
    return launch;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The q-quantile, interpolated between the two nearest ranks.
double Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double pos = q * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(pos);
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (pos - static_cast<double>(lo));
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Options ReadOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](const char* name) -> const char* {
            const std::size_t n = std::strlen(name);
            return arg.compare(0, n, name) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("--runs="))
            o.runs = std::max(1, std::atoi(v));
        else if (const char* v = value("--settle-ms="))
            o.settleMs = std::max(50, std::atoi(v));
        else if (const char* v = value("--timeout-ms="))
            o.timeoutMs = std::max(1000, std::atoi(v));
        else if (const char* v = value("--workdir="))
            o.workdir = v;
        else if (const char* v = value("--summary="))
            o.summary = v;
        else if (arg.rfind("--", 0) == 0)
            Fail("unknown option " + arg);
        else
            o.programs.push_back(arg);
    }
    if (o.programs.size() < 2)
        Fail("usage: startup_measure [--runs=N] [--settle-ms=MS] [--workdir=DIR] "
             "[--summary=FILE] PROGRAM YARDSTICK [OTHER...]");
    for (std::string& p : o.programs) {
        if (p.find('/') == std::string::npos || p[0] != '/') {
            char* full = realpath(p.c_str(), nullptr);
            if (!full)
                Fail("no program " + p);
            p = full;
            free(full);
        }
        if (access(p.c_str(), X_OK) != 0)
            Fail("cannot run " + p);
    }
    return o;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = ReadOptions(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    Screen screen;
    const PrivateHome home;
    const Environment env = ChildEnvironment(home);

    std::vector<std::vector<Launch>> launches(options.programs.size());
    // One launch of each first, not counted: it fills the private home's caches
    // and brings the files of both programs into the page cache.
    for (const std::string& program : options.programs)
        static_cast<void>(Measure(screen, program, options, env));
    for (int run = 0; run < options.runs; ++run) {
        for (std::size_t k = 0; k < options.programs.size(); ++k)
            launches[k].push_back(Measure(screen, options.programs[k], options, env));
    }

    struct Figure {
        const char* key;
        const char* label;
        double Launch::*ms;
        long Launch::*kb;
    };
    const Figure figures[] = {
        {"mapped_ms", "window mapped (ms)", &Launch::mappedMs, nullptr},
        {"first_change_ms", "first pixels on screen (ms)", &Launch::firstChangeMs, nullptr},
        {"first_paint_ms", "first paint on screen (ms)", &Launch::firstPaintMs, nullptr},
        {"rss_kb", "VmRSS (kB)", nullptr, &Launch::rssKb},
    };
    const std::size_t count = options.programs.size();
    std::printf("start-up and memory, medians of %d launches each, in turn; each ratio is the "
                "median of the rounds' ratios [interquartile range]:\n",
                options.runs);
    std::printf("%-30s", "");
    for (const std::string& program : options.programs)
        std::printf(" %16s", BaseName(program).c_str());
    for (std::size_t k = 0; k < count; ++k) {
        if (k != 1)
            std::printf(" %22s", (k == 0 ? std::string("ratio") : "ratio " + BaseName(options.programs[k])).c_str());
    }
    std::printf("\n");
    std::ostringstream summary;
    summary << "runs=" << options.runs << "\n";
    for (const Figure& f : figures) {
        std::vector<double> median(count);
        for (std::size_t k = 0; k < count; ++k) {
            std::vector<double> values;
            for (const Launch& l : launches[k])
                values.push_back(f.ms ? l.*f.ms : static_cast<double>(l.*f.kb));
            median[k] = Median(values);
        }
        std::printf("%-30s", f.label);
        for (std::size_t k = 0; k < count; ++k)
            std::printf(" %16.1f", median[k]);
        for (std::size_t k = 0; k < count; ++k) {
            if (k == 1)
                continue;
            std::vector<double> ratios;
            for (std::size_t r = 0; r < launches[k].size(); ++r) {
                const double a = f.ms ? launches[k][r].*f.ms : static_cast<double>(launches[k][r].*f.kb);
                const double b = f.ms ? launches[1][r].*f.ms : static_cast<double>(launches[1][r].*f.kb);
                if (b > 0)
                    ratios.push_back(a / b);
            }
            const double ratio = Quantile(ratios, 0.5);
            const double q1 = Quantile(ratios, 0.25);
            const double q3 = Quantile(ratios, 0.75);
            std::printf("   %5.2f [%5.2f-%5.2f]", ratio, q1, q3);
            const std::string name = k == 0 ? "program" : BaseName(options.programs[k]);
            summary << f.key << "_" << name << "=" << median[k] << "\n"
                    << f.key << "_" << name << "_ratio=" << ratio << "\n"
                    << f.key << "_" << name << "_ratio_q1=" << q1 << "\n"
                    << f.key << "_" << name << "_ratio_q3=" << q3 << "\n";
        }
        summary << f.key << "_yardstick=" << median[1] << "\n";
        std::printf("\n");
    }
    if (!options.summary.empty()) {
        std::ofstream out(options.summary);
        out << summary.str();
    }
    return 0;
}
