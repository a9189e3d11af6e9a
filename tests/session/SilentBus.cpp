/*
 * Accepts and keeps connections to a Unix socket on a thread of its own, which the destructor
 * wakes through a pipe and joins before it touches the connection list, so the list needs no lock.
 */
#include "SilentBus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

SilentBus::SilentBus(const std::string& socketPath) : m_path(socketPath)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero: of Linux's 108 bytes, 107 at most. After any
    // failure here m_listener stays -1 and no thread runs.
    if (m_path.size() >= sizeof address.sun_path || ::pipe(m_stop) != 0)
        return;
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 64) != 0) {
        ::close(fd);
        return;
    }
    m_listener = fd;
    m_thread = std::thread([this] { Accept(); });
}

SilentBus::~SilentBus()
{
    if (m_thread.joinable()) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_stop[1], &byte, 1);
        m_thread.join();
    }
    for (const int fd : m_connections)
        ::close(fd);
    for (const int fd : {m_listener, m_stop[0], m_stop[1]})
        if (fd >= 0)
            ::close(fd);
    // A file that made bind fail is not this object's and stays.
    if (m_listener >= 0)
        ::unlink(m_path.c_str());
}

void SilentBus::Accept()
{
    for (;;) {
        pollfd watch[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(watch, 2, -1) < 0)
            continue;
        // Looked at before accepting, so waiting clients cannot delay the end.
        if (watch[1].revents)
            return;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            // Held open and never read: the client waits for an answer.
            m_connections.push_back(connection);
            ++m_accepted;
        }
    }
}
