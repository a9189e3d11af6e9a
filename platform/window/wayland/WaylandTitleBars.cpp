#include "platform/window/wayland/WaylandTitleBars.h"

#include <QGuiApplication>

#include <poll.h>
#include <wayland-client.h>

#include <chrono>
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

// The compositor lists its globals and then answers the sync; every read is
// bounded, so a compositor that stops answering cannot hold the program.
bool AskCompositor()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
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
    return answered && globals.decorationManager;
}

}  // namespace

bool CompositorDrawsTitleBars()
{
    static const bool draws =
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && AskCompositor();
    return draws;
}
