#include "platform/window/wayland/WaylandTitleBars.h"

#include <QGuiApplication>

#include <poll.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

using namespace std::chrono_literals;

// Long enough for a busy compositor's first answer; start-up never waits longer.
constexpr auto AnswerBound = 500ms;

struct Globals {
    bool decorationManager = false;
    bool done = false;
};

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        static_cast<Globals*>(data)->decorationManager = true;
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

void OnDone(void* data, wl_callback*, uint32_t) { static_cast<Globals*>(data)->done = true; }

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};
const wl_callback_listener DoneListener = {OnDone};

enum class Decoration { Unknown, ByCompositor, ByClient };

// The compositor lists its globals and then answers the sync; every read is
// bounded, so a compositor that stops answering cannot hold the program.
Decoration AskCompositor()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return Decoration::Unknown;
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &DoneListener, &globals);
    const auto deadline = std::chrono::steady_clock::now() + AnswerBound;
    while (!globals.done) {
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_read_events(display) != 0 || wl_display_dispatch_pending(display) < 0)
            break;
    }
    const bool answered = globals.done;
    wl_callback_destroy(sync);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered)
        return Decoration::Unknown;
    return globals.decorationManager ? Decoration::ByCompositor : Decoration::ByClient;
}

// What the compositor said, when it was asked before the toolkit started.
Decoration g_askedBefore = Decoration::Unknown;
bool g_ownTitleBars = false;

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// As the toolkit reads the variable: a number other than 0 turns its
// decoration off.
bool ToolkitDecorationTurnedOff()
{
    const char* value = std::getenv("QT_WAYLAND_DISABLE_WINDOWDECORATION");
    return value && std::atoi(value) != 0;
}

}  // namespace

bool ChooseOwnTitleBarsBeforeToolkit()
{
    g_askedBefore = AskCompositor();
    // Whoever turned the toolkit's decoration off wants windows without one
    // (a tiling compositor's user, say): the program adds none either.
    g_ownTitleBars = g_askedBefore == Decoration::ByClient && !ToolkitDecorationTurnedOff();
    return g_ownTitleBars;
}

bool CompositorDrawsTitleBars()
{
    static const bool draws = OnWayland() && (g_askedBefore != Decoration::Unknown
                                                  ? g_askedBefore
                                                  : AskCompositor()) == Decoration::ByCompositor;
    return draws;
}

bool ProgramDrawsTitleBars() { return g_ownTitleBars && OnWayland(); }
