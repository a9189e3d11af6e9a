#include "platform/startup/BusProbe.h"

#include "platform/process/ChildLook.h"

#include <dbus/dbus.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One letter a step, written as each answer comes.
constexpr char AccessibilityAddressAnswered = 'E';
constexpr char SessionBusAnswered = 'S';
constexpr char LauncherRegistered = 'R';
constexpr char LauncherStatusAnswered = 'T';
constexpr char LauncherAddressAnswered = 'A';
constexpr char AccessibilityBusAnswered = 'B';
constexpr char DisplayAddressGiven = 'D';
constexpr char DisplayAddressAnswered = 'P';

constexpr const char* LauncherName = "org.a11y.Bus";
constexpr const char* LauncherPath = "/org/a11y/bus";

void Tell(int fd, char step) { [[maybe_unused]] const ssize_t n = ::write(fd, &step, 1); }

// The step and the address it found, ended by a NUL, in one write: the two
// looks share the pipe, and a write this short is never split.
void TellAddress(int fd, char step, const char* address)
{
    std::string message(1, step);
    message.append(address, ::strnlen(address, 1024));
    message.push_back('\0');
    [[maybe_unused]] const ssize_t n = ::write(fd, message.data(), message.size());
}

// A private connection that has said Hello; null when the bus refused it.
// Waiting here is bounded by the parent, which kills this process.
DBusConnection* Connect(const char* address)
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address, &error);
    if (connection && !dbus_bus_register(connection, &error))
        connection = nullptr;
    dbus_error_free(&error);
    return connection;
}

// Any reply counts, an error too: what matters is that the call came back.
DBusMessage* Call(DBusConnection* connection, DBusMessage* message)
{
    if (!message)
        return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, message, -1, &error);
    const bool answered = reply || !(dbus_error_has_name(&error, DBUS_ERROR_DISCONNECTED) ||
                                     dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) ||
                                     dbus_error_has_name(&error, DBUS_ERROR_TIMEOUT));
    dbus_error_free(&error);
    dbus_message_unref(message);
    return answered && !reply ? dbus_message_new(DBUS_MESSAGE_TYPE_ERROR) : reply;
}

bool ReadStatus(DBusConnection* connection, const char* property)
{
    DBusMessage* message = dbus_message_new_method_call(
        LauncherName, LauncherPath, DBUS_INTERFACE_PROPERTIES, "Get");
    const char* interface = "org.a11y.Status";
    if (message)
        dbus_message_append_args(message, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING,
                                 &property, DBUS_TYPE_INVALID);
    DBusMessage* reply = Call(connection, message);
    if (!reply)
        return false;
    dbus_message_unref(reply);
    return true;
}

// Where the session bus is, as the bus library finds it, short of starting
// one: the address given, or the user's bus in the runtime folder.
std::string SessionBusAddress()
{
    if (const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS"); given && *given)
        return given;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return {};
    const std::string path = std::string(runtime) + "/bus";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return {};
    char* escaped = dbus_address_escape_value(path.c_str());
    if (!escaped)
        return {};
    const std::string address = std::string("unix:path=") + escaped;
    dbus_free(escaped);
    return address;
}

// The toolkit's bridge takes an accessibility bus it is given and asks the
// session bus nothing more; otherwise it asks the launcher on the session bus
// for the screen reader's state and the accessibility bus's address.
[[noreturn]] void Look(int fd)
{
    if (const char* given = std::getenv("AT_SPI_BUS_ADDRESS"); given && *given) {
        if (Connect(given))
            Tell(fd, AccessibilityAddressAnswered);
    }
    const std::string session = SessionBusAddress();
    DBusConnection* bus = session.empty() ? nullptr : Connect(session.c_str());
    if (!bus)
        ::_exit(0);
    Tell(fd, SessionBusAnswered);
    if (std::getenv("AT_SPI_BUS_ADDRESS") && *std::getenv("AT_SPI_BUS_ADDRESS"))
        ::_exit(0);

    DBusError error;
    dbus_error_init(&error);
    const bool registered = dbus_bus_name_has_owner(bus, LauncherName, &error);
    if (dbus_error_is_set(&error) || !registered)
        ::_exit(0);
    Tell(fd, LauncherRegistered);
    if (!ReadStatus(bus, "ScreenReaderEnabled") || !ReadStatus(bus, "IsEnabled"))
        ::_exit(0);
    Tell(fd, LauncherStatusAnswered);

    DBusMessage* reply = Call(bus, dbus_message_new_method_call(LauncherName, LauncherPath,
                                                                LauncherName, "GetAddress"));
    const char* address = nullptr;
    if (!reply || !dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID))
        ::_exit(0);
    TellAddress(fd, LauncherAddressAnswered, address);
    if (*address && Connect(address))
        Tell(fd, AccessibilityBusAnswered);
    ::_exit(0);
}

// The address on the root window of the display's default screen, as the
// toolkit's X11 platform reads it: a string of at most 512 bytes.
std::string AddressOnDisplay()
{
    int screenNumber = 0;
    xcb_connection_t* connection = ::xcb_connect(nullptr, &screenNumber);
    std::string address;
    if (::xcb_connection_has_error(connection)) {
        ::xcb_disconnect(connection);
        return address;
    }
    constexpr const char* Name = "AT_SPI_BUS";
    xcb_intern_atom_reply_t* atom = ::xcb_intern_atom_reply(
        connection, ::xcb_intern_atom(connection, 1, std::strlen(Name), Name), nullptr);
    xcb_screen_iterator_t screen = ::xcb_setup_roots_iterator(::xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screen.rem > 0; ++i)
        ::xcb_screen_next(&screen);
    if (atom && atom->atom != XCB_ATOM_NONE && screen.rem > 0) {
        xcb_get_property_reply_t* property = ::xcb_get_property_reply(
            connection,
            ::xcb_get_property(connection, 0, screen.data->root, atom->atom, XCB_ATOM_STRING, 0, 128),
            nullptr);
        if (property) {
            const auto* value = static_cast<const char*>(::xcb_get_property_value(property));
            const int length = ::xcb_get_property_value_length(property);
            if (value && length > 0)
                address.assign(value, ::strnlen(value, static_cast<std::size_t>(length)));
            std::free(property);
        }
    }
    std::free(atom);
    ::xcb_disconnect(connection);
    return address;
}

[[noreturn]] void LookAtDisplay(int fd)
{
    const std::string address = AddressOnDisplay();
    if (address.empty())
        ::_exit(0);
    Tell(fd, DisplayAddressGiven);
    if (Connect(address.c_str()))
        Tell(fd, DisplayAddressAnswered);
    ::_exit(0);
}

}  // namespace

BusProbe::BusProbe(bool lookAtDisplay)
{
    m_answers.accessibilityAddressGiven =
        std::getenv("AT_SPI_BUS_ADDRESS") && *std::getenv("AT_SPI_BUS_ADDRESS");
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    // The display's look goes beside the buses', so that a silent bus there
    // does not use up the time of the other.
    m_pid = StartChildLook(fds, Look);
    if (lookAtDisplay)
        m_displayPid = StartChildLook(fds, LookAtDisplay);
    ::close(fds[1]);
    if (m_pid < 0 && m_displayPid < 0) {
        ::close(fds[0]);
        return;
    }
    m_fd = fds[0];
}

BusProbe::~BusProbe() { End(); }

BusAnswers BusProbe::Wait(std::chrono::milliseconds limit)
{
    const auto deadline = m_started + limit;
    while (m_fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd watch{m_fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char steps[256];
        const ssize_t n = ::read(m_fd, steps, sizeof steps);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // the looks are over
        m_received.append(steps, static_cast<std::size_t>(n));
    }
    End();
    for (std::size_t i = 0; i < m_received.size(); ++i) {
        switch (m_received[i]) {
        case AccessibilityAddressAnswered: m_answers.accessibilityAddressAnswered = true; break;
        case SessionBusAnswered: m_answers.sessionBusAnswered = true; break;
        case LauncherRegistered: m_answers.launcherRegistered = true; break;
        case LauncherStatusAnswered: m_answers.launcherStatusAnswered = true; break;
        case LauncherAddressAnswered: {
            const std::size_t end = m_received.find('\0', i + 1);
            if (end == std::string::npos) {
                i = m_received.size();
                break;
            }
            m_answers.launcherAddressAnswered = true;
            m_answers.launcherAddress = m_received.substr(i + 1, end - i - 1);
            i = end;
            break;
        }
        case AccessibilityBusAnswered: m_answers.accessibilityBusAnswered = true; break;
        case DisplayAddressGiven: m_answers.displayAddressGiven = true; break;
        case DisplayAddressAnswered: m_answers.displayAddressAnswered = true; break;
        }
    }
    m_received.clear();
    return m_answers;
}

void BusProbe::End()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    for (pid_t* pid : {&m_pid, &m_displayPid}) {
        if (*pid > 0) {
            ::kill(*pid, SIGKILL);
            while (::waitpid(*pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        *pid = -1;
    }
}
