// The program racing against a naive Qt program of the same picture and
// against the leanest Qt window of the same race (bench/direct_window), all
// whole processes on the X server in DISPLAY, watched from outside the same
// way: each round clicks each window once (a real input event, through the
// XTEST extension) and waits until its window has stood still for the settle
// time. A race's CPU is read from /proc before the click and after it: the
// process's run time from schedstat (nanoseconds, every thread) and the X
// server's likewise, with the clock-tick figures of /proc/PID/stat beside them.
// A race's frames are counted on the screen: the server reports every change
// of the window (a Damage object), and changes less than a few milliseconds
// apart are one frame. Each round pairs the races: the program's CPU per
// frame over the naive program's and over the lean window's, and the same
// for the X server's share.
//
// After the last round, which ends with the program's race, the program is
// watched while idle for --idle-s seconds: the context switches of every one
// of its threads (from /proc/PID/task/*/status, sampled every 100 ms), and
// every thread that starts or ends in that time or that the races started.
//
// Usage: race_measure [--races=N] [--settle-ms=MS] [--idle-s=S] [--xserver-pid=PID]
//                     [--workdir=DIR] [--summary=FILE] [--also=PROGRAM]... [--scaled]
//                     PROGRAM NAIVE DIRECT
// --also races one more program in the same rounds, clicked as the program is,
// such as a copy built before a change: before and after from one run.
// --scaled races the program, and each --also program, once more in the same
// rounds at a scale factor of 2, each paired with itself at scale 1.
// Run it through bench/measure-race, which starts an Xvfb server of its own.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/PrivateHome.h"

namespace {

struct Options {
    int races = 20;
    int settleMs = 400;
    int idleSeconds = 60;
    long xserverPid = 0;
    std::string workdir = ".";
    std::string summary;
    std::string program;
    std::string naive;
    std::string direct;
    std::vector<std::string> also;
    bool scaled = false;
};

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "race_measure: %s\n", why.c_str());
    std::exit(1);
}

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::vector<long> Tasks(long pid)
{
    std::vector<long> tids;
    DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
    if (!dir)
        return tids;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] != '.')
            tids.push_back(std::atol(e->d_name));
    }
    closedir(dir);
    std::sort(tids.begin(), tids.end());
    return tids;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Run time of every live thread of a process, in nanoseconds.
double RunNs(long pid)
{
    double sum = 0;
    for (const long tid : Tasks(pid)) {
        std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/task/" +
                                       std::to_string(tid) + "/schedstat"));
        double ns = 0;
        if (in >> ns)
            sum += ns;
    }
    return sum;
}

// User and system time of the whole process (ended threads included), in clock ticks.
long ClockTicks(long pid)
{
    const std::string text = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::atol(field.c_str());
        if (i == 15)
            return utime + std::atol(field.c_str());
    }
    return 0;
}

// Voluntary plus involuntary context switches of one thread; -1 once it is gone.
long ContextSwitches(long pid, long tid)
{
    std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/task/" +
                                   std::to_string(tid) + "/status"));
    std::string line;
    long sum = -1;
    while (std::getline(in, line)) {
        for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
            if (line.rfind(key, 0) == 0)
                sum = std::max(0L, sum) + std::atol(line.c_str() + std::strlen(key));
        }
    }
    return sum;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Screen {
public:
    Screen()
    {
        m_conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_conn))
            Fail("cannot connect to the X server in DISPLAY");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
        m_root = screen->root;
        m_width = screen->width_in_pixels;
        m_height = screen->height_in_pixels;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_conn, &xcb_damage_id);
        if (!damage || !damage->present)
            Fail("the X server has no Damage extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_conn, xcb_damage_query_version(m_conn, 1, 1), nullptr));
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(m_conn, &xcb_test_id);
        if (!xtest || !xtest->present)
            Fail("the X server has no XTEST extension");
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
    }
    ~Screen() { xcb_disconnect(m_conn); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The next top-level window mapped, and where it lies.
    xcb_window_t WaitForMappedWindow(Rect& where, double timeoutMs)
    {
        const double deadline = NowMs() + timeoutMs;
        while (NowMs() < deadline) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_conn)) {
                const uint8_t type = e->response_type & 0x7f;
                xcb_window_t mapped = 0;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
                    if (c->parent == m_root)
                        m_windows[c->window] = {c->x, c->y, c->width, c->height};
                } else if (type == XCB_CONFIGURE_NOTIFY) {
                    const auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(e);
                    if (m_windows.count(c->window))
                        m_windows[c->window] = {c->x, c->y, c->width, c->height};
                } else if (type == XCB_MAP_NOTIFY) {
                    const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                    if (!m->override_redirect && m_windows.count(m->window))
                        mapped = m->window;
                }
                free(e);
                if (mapped) {
                    where = m_windows[mapped];
                    return mapped;
                }
            }
            Wait(50);
        }
        Fail("no window was mapped in time");
    }

    void Move(xcb_window_t window, int x, int y)
    {
        const uint32_t values[] = {static_cast<uint32_t>(x), static_cast<uint32_t>(y)};
        xcb_configure_window(m_conn, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(m_conn);
    }

    xcb_damage_damage_t Watch(xcb_window_t window)
    {
        const xcb_damage_damage_t damage = xcb_generate_id(m_conn);
        xcb_damage_create(m_conn, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(m_conn);
        return damage;
    }

    void Click(int x, int y)
    {
        xcb_test_fake_input(m_conn, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                            static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        xcb_flush(m_conn);
        usleep(20000);
        xcb_test_fake_input(m_conn, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_conn);
        usleep(20000);
        xcb_test_fake_input(m_conn, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_conn);
    }

    // The times of the changes of the watched window until it has stood still
    // for settleMs; the first change must come within timeoutMs, unless
    // timeoutMs is 0: then no change at all is fine too.
    std::vector<double> ChangesUntilStill(xcb_damage_damage_t damage, int settleMs,
                                          double timeoutMs, const char* what)
    {
        std::vector<double> changes;
        const double start = NowMs();
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_conn)) {
                if ((e->response_type & 0x7f) == m_damageEvent) {
                    // Every damage is taken back at once, or it reports nothing more.
                    const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                    if (d->damage == damage)
                        changes.push_back(NowMs());
                    xcb_damage_subtract(m_conn, d->damage, XCB_NONE, XCB_NONE);
                    xcb_flush(m_conn);
                }
                free(e);
            }
            const double now = NowMs();
            const double last = changes.empty() ? start : changes.back();
            const double wait = changes.empty() && timeoutMs > 0 ? start + timeoutMs - now
                                                                 : last + settleMs - now;
            if (wait <= 0) {
                if (changes.empty() && timeoutMs > 0)
                    Fail(std::string(what) + ": its window did not change in time");
                return changes;
            }
            Wait(static_cast<int>(wait) + 1);
        }
    }

private:
    void Wait(int ms)
    {
        pollfd fd{xcb_get_file_descriptor(m_conn), POLLIN, 0};
        poll(&fd, 1, std::max(0, ms));
        if (xcb_connection_has_error(m_conn))
            Fail("lost the X server");
    }

    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
    int m_width = 0;
    int m_height = 0;
    uint8_t m_damageEvent = 0;
    std::map<xcb_window_t, Rect> m_windows;
};

struct Contender {
    const char* name;
    std::string path;
    std::unique_ptr<ChildProcess> process;
    Rect where;
    xcb_damage_damage_t damage = 0;
    int clickX = 0, clickY = 0;  // in the window
    // Its summary key and its label in the table.
    std::string key;
    std::string label;
    // Set in its environment beside the common one.
    Environment own;
    // The contender this one is the scaled twin of, paired with it.
    std::size_t scaledOf = 0;
};

struct Race {
    double cpuNs = 0;
    double xserverNs = 0;
    long cpuTicks = 0;
    long xserverTicks = 0;
    int frames = 0;
    double durationMs = 0;
};

// Changes less than this apart belong to one frame.
constexpr double FrameGapMs = 3;

Race RunRace(Screen& screen, Contender& c, const Options& options)
{
    const long pid = c.process->Pid();
    Race race;
    const double cpu0 = RunNs(pid);
    const double x0 = options.xserverPid ? RunNs(options.xserverPid) : 0;
    const long ticks0 = ClockTicks(pid);
    const long xticks0 = options.xserverPid ? ClockTicks(options.xserverPid) : 0;
    screen.Click(c.where.x + c.clickX, c.where.y + c.clickY);
    const std::vector<double> changes = screen.ChangesUntilStill(c.damage, options.settleMs, 10000, c.name);
    race.cpuNs = RunNs(pid) - cpu0;
    race.xserverNs = options.xserverPid ? RunNs(options.xserverPid) - x0 : 0;
    race.cpuTicks = ClockTicks(pid) - ticks0;
    race.xserverTicks = options.xserverPid ? ClockTicks(options.xserverPid) - xticks0 : 0;
    for (std::size_t i = 0; i < changes.size(); ++i)
        race.frames += i == 0 || changes[i] - changes[i - 1] >= FrameGapMs;
    race.durationMs = changes.back() - changes.front();
    if (!c.process->Running())
        Fail(std::string(c.name) + " ended during its race");
    return race;
}

struct Spread {
    double median = 0, q1 = 0, q3 = 0;
};

double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(pos);
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

Spread SpreadOf(const std::vector<double>& v)
{
    return {Quantile(v, 0.5), Quantile(v, 0.25), Quantile(v, 0.75)};
}

struct IdleWatch {
    long wakeUps = 0;         // context switches of every thread
    int threadsStarted = 0;   // threads that began while watched
    int threadsEnded = 0;
    int threadsFromRaces = 0; // threads alive when the watch began that start-up had not
    double cpuNs = 0;
};

IdleWatch WatchIdle(long pid, const std::vector<long>& afterStartup, int seconds)
{
    IdleWatch watch;
    std::map<long, long> last;
    for (const long tid : Tasks(pid)) {
        last[tid] = ContextSwitches(pid, tid);
        watch.threadsFromRaces +=
            !std::binary_search(afterStartup.begin(), afterStartup.end(), tid);
    }
    const double cpu0 = RunNs(pid);
    const double end = NowMs() + seconds * 1000.0;
    while (NowMs() < end) {
        usleep(100000);
        const std::vector<long> now = Tasks(pid);
        for (const long tid : now) {
            const long switches = ContextSwitches(pid, tid);
            const auto it = last.find(tid);
            if (it == last.end()) {
                ++watch.threadsStarted;
                watch.wakeUps += std::max(0L, switches);
                last[tid] = switches;
            } else if (switches >= 0) {
                watch.wakeUps += switches - it->second;
                it->second = switches;
            }
        }
        for (auto it = last.begin(); it != last.end();) {
            if (!std::binary_search(now.begin(), now.end(), it->first)) {
                ++watch.threadsEnded;
                it = last.erase(it);
            } else {
                ++it;
            }
        }
    }
    watch.cpuNs = RunNs(pid) - cpu0;
    return watch;
}

Options ReadOptions(int argc, char** argv)
{
    Options o;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](const char* name) -> const char* {
            const std::size_t n = std::strlen(name);
            return arg.compare(0, n, name) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("--races="))
            o.races = std::max(1, std::atoi(v));
        else if (const char* v = value("--settle-ms="))
            o.settleMs = std::max(100, std::atoi(v));
        else if (const char* v = value("--idle-s="))
            o.idleSeconds = std::max(0, std::atoi(v));
        else if (const char* v = value("--xserver-pid="))
            o.xserverPid = std::atol(v);
        else if (const char* v = value("--workdir="))
            o.workdir = v;
        else if (const char* v = value("--summary="))
            o.summary = v;
        else if (const char* v = value("--also="))
            o.also.push_back(v);
        else if (arg == "--scaled")
            o.scaled = true;
        else if (arg.rfind("--", 0) == 0)
            Fail("unknown option " + arg);
        else
            programs.push_back(arg);
    }
    if (programs.size() != 3)
        Fail("usage: race_measure [--races=N] [--settle-ms=MS] [--idle-s=S] [--xserver-pid=PID] "
             "[--workdir=DIR] [--summary=FILE] [--also=PROGRAM]... [--scaled] PROGRAM NAIVE DIRECT");
    o.program = programs[0];
    o.naive = programs[1];
    o.direct = programs[2];
    return o;
}

void Print(std::ostringstream& summary, const std::string& key, const std::string& label,
           const Spread& s)
{
    std::printf("%-52s median %8.3f  IQR %8.3f - %8.3f\n", label.c_str(), s.median, s.q1, s.q3);
    summary << key << "=" << s.median << "\n"
            << key << "_q1=" << s.q1 << "\n"
            << key << "_q3=" << s.q3 << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = ReadOptions(argc, argv);
    Screen screen;
    const PrivateHome home;
    Environment env = CurrentEnvironment();
    env.erase("QT_QPA_PLATFORM");
    env.erase("WAYLAND_DISPLAY");
    for (const auto& [name, value] : home.Variables())
        env[name] = value;

    // The program's racer 1 lies in its view, under the menu bar; the naive
    // and the direct window start on any click. The windows lie one below
    // the other.
    std::vector<Contender> contenders;
    contenders.push_back({"program", options.program, nullptr, {}, 0, 14, 46, "program", "program"});
    contenders.push_back({"naive", options.naive, nullptr, {}, 0, 400, 100, "naive", "naive"});
    contenders.push_back({"direct", options.direct, nullptr, {}, 0, 400, 100, "direct", "direct"});
    for (std::size_t k = 0; k < options.also.size(); ++k)
        contenders.push_back({"also", options.also[k], nullptr, {}, 0, 14, 46,
                              "also" + std::to_string(k), options.also[k]});
    // At a scale factor of 2 the click lands on racer 1 where scale 1 has it, doubled.
    const std::size_t unscaled = contenders.size();
    if (options.scaled) {
        for (std::size_t k = 0; k < unscaled; ++k) {
            if (k == 1 || k == 2)
                continue;
            const Contender& one = contenders[k];
            Contender twin{"scaled", one.path, nullptr, {}, 0, one.clickX * 2, one.clickY * 2,
                           (k == 0 ? std::string() : one.key + "_") + "scaled",
                           one.label + " at scale 2"};
            twin.own["QT_SCALE_FACTOR"] = "2";
            twin.scaledOf = k;
            contenders.push_back(std::move(twin));
        }
    }
    // Top to bottom, then in the next column: every window must be wholly
    // on the screen to be clicked and to show all it draws.
    int top = 0, left = 0, columnWidth = 0;
    for (Contender& c : contenders) {
        ChildOptions start;
        start.workingDir = options.workdir;
        Environment own = env;
        for (const auto& [name, value] : c.own)
            own[name] = value;
        c.process = std::make_unique<ChildProcess>(std::vector<std::string>{c.path}, own, start);
        if (!c.process->Started())
            Fail("cannot start " + c.path);
        const xcb_window_t window = screen.WaitForMappedWindow(c.where, 30000);
        if (top > 0 && top + c.where.height > screen.Height()) {
            left += columnWidth + 20;
            top = 0;
            columnWidth = 0;
        }
        if (left + c.where.width > screen.Width() || c.where.height > screen.Height())
            Fail("the windows do not fit on the screen; give the X server a larger one");
        screen.Move(window, left, top);
        c.where.x = left;
        c.where.y = top;
        top += c.where.height + 20;
        columnWidth = std::max(columnWidth, c.where.width);
        c.damage = screen.Watch(window);
        static_cast<void>(screen.ChangesUntilStill(c.damage, 1000, 0, c.name));
    }
    const std::vector<long> afterStartup = Tasks(contenders[0].process->Pid());

    std::vector<std::vector<Race>> races(contenders.size());
    for (int round = 0; round < options.races; ++round) {
        // The order turns each round, so that a change in the machine's load
        // falls on all alike; the last round ends with the program's race.
        const std::size_t n = contenders.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = (static_cast<std::size_t>(options.races - 1 - round) + 1 + i) % n;
            races[k].push_back(RunRace(screen, contenders[k], options));
        }
    }
    const IdleWatch idle = WatchIdle(contenders[0].process->Pid(), afterStartup, options.idleSeconds);

    struct PerFrame {
        std::vector<double> cpu, xserver, frames;
        long ticks = 0, xticks = 0;
        double frameSum = 0;
    };
    std::vector<PerFrame> figures(contenders.size());
    for (std::size_t k = 0; k < contenders.size(); ++k) {
        for (const Race& r : races[k]) {
            figures[k].cpu.push_back(r.cpuNs / 1e3 / r.frames);
            figures[k].xserver.push_back(r.xserverNs / 1e3 / r.frames);
            figures[k].frames.push_back(r.frames);
            figures[k].ticks += r.cpuTicks;
            figures[k].xticks += r.xserverTicks;
            figures[k].frameSum += r.frames;
        }
    }
    const auto paired = [&](std::size_t a, std::size_t b, std::vector<double> PerFrame::*what) {
        std::vector<double> ratios;
        for (std::size_t r = 0; r < races[a].size(); ++r) {
            const double over = (figures[b].*what)[r];
            if (over > 0)
                ratios.push_back((figures[a].*what)[r] / over);
        }
        return SpreadOf(ratios);
    };

    // Contender 0 is the program, 1 the naive window, 2 the direct window,
    // and any further one a program raced beside them (--also).
    constexpr std::size_t Naive = 1, Direct = 2;
    const auto keyOf = [&](std::size_t k) { return contenders[k].key; };
    const auto labelOf = [&](std::size_t k) { return contenders[k].label; };
    std::ostringstream summary;
    summary << "races=" << options.races << "\n";
    std::printf("the program against the naive and the direct window, %d races each, in turn\n",
                options.races);
    for (std::size_t k = 0; k < contenders.size(); ++k) {
        const std::string key = keyOf(k);
        const std::string label = labelOf(k);
        Print(summary, key + "_frames", "frames a race, " + label, SpreadOf(figures[k].frames));
        Print(summary, key + "_cpu_us", "CPU per frame (us), " + label, SpreadOf(figures[k].cpu));
        if (options.xserverPid)
            Print(summary, key + "_xserver_us", "X server CPU per frame (us), " + label,
                  SpreadOf(figures[k].xserver));
    }
    // Each ratio of one contender over another, paired race by race.
    const auto ratios = [&](std::size_t a, std::size_t b, const std::string& key) {
        Print(summary, key + "cpu_ratio" + (b == Naive ? "" : "_to_" + keyOf(b)),
              "CPU per frame, " + labelOf(a) + " / " + labelOf(b) + " (paired)",
              paired(a, b, &PerFrame::cpu));
        if (options.xserverPid)
            Print(summary, key + "xserver_ratio" + (b == Naive ? "" : "_to_" + keyOf(b)),
                  "X server CPU per frame, " + labelOf(a) + " / " + labelOf(b) + " (paired)",
                  paired(a, b, &PerFrame::xserver));
    };
    ratios(0, Naive, "");
    ratios(0, Direct, "");
    ratios(Direct, Naive, "direct_");
    for (std::size_t k = 3; k < unscaled; ++k) {
        const std::string key = keyOf(k) + "_";
        ratios(k, Naive, key);
        ratios(k, Direct, key);
        ratios(k, 0, key);
    }
    // Each scaled twin against itself at scale 1.
    for (std::size_t k = unscaled; k < contenders.size(); ++k)
        ratios(k, contenders[k].scaledOf, keyOf(k) + "_");
    // The clock-tick figures over all races together: coarse alone, but an
    // independent reading of the same times.
    const double tick = 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
    const auto perFrame = [&](long ticks, double frames) { return frames > 0 ? ticks * tick / frames : 0; };
    // Program, naive and direct window, in that order.
    std::printf("clock ticks over all races: CPU per frame");
    for (std::size_t k = 0; k < 3; ++k)
        std::printf("%s %.1f", k ? " /" : "", perFrame(figures[k].ticks, figures[k].frameSum));
    std::printf(" us (%ld / %ld / %ld ticks)", figures[0].ticks, figures[1].ticks, figures[2].ticks);
    const auto tickRatio = [&](long ta, double fa, long tb, double fb) {
        return tb ? perFrame(ta, fa) / perFrame(tb, fb) : 0;
    };
    const PerFrame& p = figures[0];
    const PerFrame& n = figures[Naive];
    const PerFrame& d = figures[Direct];
    summary << "cpu_ratio_ticks=" << tickRatio(p.ticks, p.frameSum, n.ticks, n.frameSum) << "\n"
            << "cpu_ratio_to_direct_ticks=" << tickRatio(p.ticks, p.frameSum, d.ticks, d.frameSum)
            << "\n";
    if (options.xserverPid) {
        std::printf(", X server");
        for (std::size_t k = 0; k < 3; ++k)
            std::printf("%s %.1f", k ? " /" : "", perFrame(figures[k].xticks, figures[k].frameSum));
        std::printf(" us (%ld / %ld / %ld ticks)", p.xticks, n.xticks, d.xticks);
        summary << "xserver_ratio_ticks=" << tickRatio(p.xticks, p.frameSum, n.xticks, n.frameSum)
                << "\n"
                << "xserver_ratio_to_direct_ticks="
                << tickRatio(p.xticks, p.frameSum, d.xticks, d.frameSum) << "\n";
    }
    std::printf("\n");
    std::printf("idle for %d s after the last race: %ld context switches, %d threads started, "
                "%d ended, %d left by the races, CPU %.1f us\n",
                options.idleSeconds, idle.wakeUps, idle.threadsStarted, idle.threadsEnded,
                idle.threadsFromRaces, idle.cpuNs / 1e3);
    summary << "idle_seconds=" << options.idleSeconds << "\n"
            << "idle_wake_ups=" << idle.wakeUps << "\n"
            << "idle_threads_started=" << idle.threadsStarted << "\n"
            << "idle_threads_ended=" << idle.threadsEnded << "\n"
            << "idle_threads_from_races=" << idle.threadsFromRaces << "\n";
    if (!options.summary.empty()) {
        std::ofstream out(options.summary);
        out << summary.str();
    }
    for (Contender& c : contenders)
        c.process->Stop();
    return 0;
}
