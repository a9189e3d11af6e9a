/*
 * Acts as an AT-SPI client that logs events as they come in and queries objects over the
 * accessibility bus. The constructor registers one callback, which appends to the logs in Private;
 * it is called as the default GLib main context runs, and ListenUntil runs that. FindFocused has
 * to succeed before Read, ReadLines and HeardSoFar have anything to give, since they depend on the
 * object it keeps. HearActivationThenFocus needs only the log of arrivals.
 */
#include "ScreenReader.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>
#include <cstdlib>
#include <thread>

namespace {

// What a screen reader that presents a changed object listens for.
constexpr const char* EventTypes[] = {
    "object:property-change:accessible-description",
    "object:property-change:accessible-name",
    "object:state-changed",
    "focus:",
    "window:activate",
};

// The language the program says its texts are in. Where the object itself
// names none, as the toolkit's objects do not, a reader goes by the program's
// (its application's locale for messages).
std::string ProgramLocale(AtspiAccessible* object)
{
    const AtspiObject* o = reinterpret_cast<const AtspiObject*>(object);
    DBusConnection* bus = atspi_get_a11y_bus();
    if (!bus || !o->app || !o->app->bus_name)
        return {};
    DBusMessage* call = dbus_message_new_method_call(o->app->bus_name, "/org/a11y/atspi/accessible/root",
                                                     "org.a11y.atspi.Application", "GetLocale");
    if (!call)
        return {};
    const dbus_uint32_t messages = ATSPI_LOCALE_TYPE_MESSAGES;
    dbus_message_append_args(call, DBUS_TYPE_UINT32, &messages, DBUS_TYPE_INVALID);
    // Blocks for up to 60 seconds. A failed call gives a null reply, which ends as an empty
    // locale.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, 60000, nullptr);
    dbus_message_unref(call);
    std::string locale;
    const char* text = nullptr;
    // The text belongs to the reply, so it is copied before the reply is released.
    if (reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID) && text)
        locale = text;
    if (reply)
        dbus_message_unref(reply);
    return locale;
}

// Takes over a string the library allocated: copies it, frees it, and turns null into an empty
// string.
std::string Take(gchar* text)
{
    std::string s = text ? text : "";
    g_free(text);
    return s;
}

}  // namespace

// Holds a reference to the listener and to the focused object, both released by the reader's
// destructor. Arrivals are logged from any process, while heard takes only events of the focused
// object, so it stays empty until one is found.
struct ScreenReader::Private {
    AtspiEventListener* listener = nullptr;
    AtspiAccessible* focused = nullptr;
    std::vector<Heard> heard;
    std::vector<Arrival> arrivals;

    static void OnEvent(AtspiEvent* event, void* data)
    {
        auto* d = static_cast<Private*>(data);
        const std::string type = event->type ? event->type : "";
        // A focus event also comes when an object loses the focus, with detail1 0; only the gain
        // counts as an arrival.
        if (event->source &&
            (type == "window:activate" ||
             (type == "object:state-changed:focused" && event->detail1 == 1))) {
            Arrival a;
            a.type = type;
            a.pid = static_cast<pid_t>(atspi_accessible_get_process_id(event->source, nullptr));
            a.role = Take(atspi_accessible_get_role_name(event->source, nullptr));
            a.name = Take(atspi_accessible_get_name(event->source, nullptr));
            d->arrivals.push_back(std::move(a));
        }
        // The source is compared by pointer with the object FindFocused kept. An event can enter
        // both logs.
        if (d->focused && event->source == d->focused) {
            Heard h;
            h.type = event->type ? event->type : "";
            h.detail1 = event->detail1;
            // Only some events carry a string; carriesText tells an empty text from none at all.
            if (G_VALUE_HOLDS_STRING(&event->any_data)) {
                h.carriesText = true;
                const gchar* text = g_value_get_string(&event->any_data);
                h.text = text ? text : "";
            }
            d->heard.push_back(std::move(h));
        }
        // The callback owns the event, so it is freed here, after the last use of its source and
        // its data.
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    Reading ReadFocused() const
    {
        Reading r;
        if (!focused)
            return r;
        // What the library remembers of the object could be older than the event.
        atspi_accessible_clear_cache(focused);
        r.role = Take(atspi_accessible_get_role_name(focused, nullptr));
        r.name = Take(atspi_accessible_get_name(focused, nullptr));
        r.description = Take(atspi_accessible_get_description(focused, nullptr));
        if (const gchar* locale = atspi_accessible_get_object_locale(focused, nullptr))
            r.locale = locale;
        if (r.locale.empty())
            r.locale = ProgramLocale(focused);
        if (AtspiStateSet* states = atspi_accessible_get_state_set(focused)) {
            r.focused = atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
            r.busy = atspi_state_set_contains(states, ATSPI_STATE_BUSY);
            g_object_unref(states);
        }
        return r;
    }

    // The object of app that has the focus, searched depth first.
    static AtspiAccessible* FocusedIn(AtspiAccessible* node, int depth)
    {
        // The node itself is tested before its children. What is returned carries a reference of
        // its own, which the caller has to release.
        if (AtspiStateSet* states = atspi_accessible_get_state_set(node)) {
            const bool focused = atspi_state_set_contains(states, ATSPI_STATE_FOCUSED);
            g_object_unref(states);
            if (focused)
                return static_cast<AtspiAccessible*>(g_object_ref(node));
        }
        // The depth bounds the walk: called with 6, it looks at the node and at most six levels
        // below it.
        if (depth == 0)
            return nullptr;
        const gint count = atspi_accessible_get_child_count(node, nullptr);
        for (gint i = 0; i < count; ++i) {
            AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
            if (!child)
                continue;
            AtspiAccessible* found = FocusedIn(child, depth - 1);
            // Releasing the child is right even when it is the one found, because found holds a
            // second reference.
            g_object_unref(child);
            if (found)
                return found;
        }
        return nullptr;
    }
};

ScreenReader::ScreenReader(const std::string& busAddress) : m_d(std::make_unique<Private>())
{
    // The library connects to the bus named here, never to one of the
    // machine's own sessions.
    ::setenv("AT_SPI_BUS_ADDRESS", busAddress.c_str(), 1);
    atspi_init();
    // The listener gets a bare pointer to Private, so Private has to outlive the registrations.
    m_d->listener = atspi_event_listener_new(&Private::OnEvent, m_d.get(), nullptr);
    for (const char* type : EventTypes)
        atspi_event_listener_register(m_d->listener, type, nullptr);
}

ScreenReader::~ScreenReader()
{
    // Deregistering comes first, while the Private that the callback writes to still exists; the
    // held objects are released before the library is shut down.
    for (const char* type : EventTypes)
        atspi_event_listener_deregister(m_d->listener, type, nullptr);
    g_object_unref(m_d->listener);
    if (m_d->focused)
        g_object_unref(m_d->focused);
    atspi_exit();
    ::unsetenv("AT_SPI_BUS_ADDRESS");
}

bool ScreenReader::FindFocused(pid_t pid, std::chrono::milliseconds timeout)
{
    return ListenUntil(
        [&] {
            AtspiAccessible* desktop = atspi_get_desktop(0);
            if (!desktop)
                return false;
            // The condition runs again until the timeout, and a program that has only just joined
            // the bus must not be missed because of a remembered child list.
            atspi_accessible_clear_cache(desktop);
            const gint count = atspi_accessible_get_child_count(desktop, nullptr);
            // The object found is kept until the destructor, so a later call does not search
            // again.
            for (gint i = 0; i < count && !m_d->focused; ++i) {
                AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
                if (!app)
                    continue;
                if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == pid)
                    m_d->focused = Private::FocusedIn(app, 6);
                g_object_unref(app);
            }
            g_object_unref(desktop);
            return m_d->focused != nullptr;
        },
        timeout);
}

ScreenReader::Reading ScreenReader::Read() { return m_d->ReadFocused(); }

std::vector<std::string> ScreenReader::ReadLines()
{
    std::vector<std::string> lines;
    if (!m_d->focused)
        return lines;
    AtspiText* text = atspi_accessible_get_text_iface(m_d->focused);
    if (!text)
        return lines;
    // Offsets count characters, not bytes. For "ab", a newline and "cd" the count is 5: the first
    // line ends at 3, the second starts there and ends at 5, which stops the loop. An empty text
    // gives no lines.
    const gint count = atspi_text_get_character_count(text, nullptr);
    gint offset = 0;
    while (offset < count) {
        // Lines by their starts, as Orca's review asks for them.
        AtspiTextRange* line =
            atspi_text_get_text_at_offset(text, offset, ATSPI_TEXT_BOUNDARY_LINE_START, nullptr);
        if (!line)
            break;
        const gint end = line->end_offset;
        lines.push_back(line->content ? line->content : "");
        g_boxed_free(ATSPI_TYPE_TEXT_RANGE, line);
        // A line that does not move on would be read for ever.
        if (end <= offset)
            break;
        offset = end;
    }
    g_object_unref(text);
    return lines;
}

const std::vector<ScreenReader::Heard>& ScreenReader::HeardSoFar() const { return m_d->heard; }

const std::vector<ScreenReader::Arrival>& ScreenReader::ArrivalsSoFar() const
{
    return m_d->arrivals;
}

bool ScreenReader::HearActivationThenFocus(pid_t pid, std::chrono::milliseconds timeout)
{
    return ListenUntil(
        [&] {
            // Each round goes through the whole log from the start, in order of arrival. A focus
            // before the activation does not count: focus, activation, focus is true only at the
            // third entry. An entry that is no activation is a focus, as OnEvent logs nothing
            // else.
            bool activated = false;
            for (const Arrival& a : m_d->arrivals) {
                if (a.pid != pid)
                    continue;
                if (a.type == "window:activate")
                    activated = true;
                else if (activated)
                    return true;
            }
            return false;
        },
        timeout);
}

bool ScreenReader::ListenUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Handles the events already waiting, without blocking, so that the condition sees
        // up-to-date logs.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (condition())
            return true;
        // The deadline is checked after the condition, so even a timeout of zero tests it once. A
        // slow condition can run past the deadline.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
