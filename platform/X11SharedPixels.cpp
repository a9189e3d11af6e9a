#include "platform/X11SharedPixels.h"

#include "platform/X11Connection.h"

#include <sys/mman.h>
#include <unistd.h>

X11SharedPixels::~X11SharedPixels()
{
    if (m_memory)
        munmap(m_memory, 2 * HalfBytes);
    // The server lets go of the segment when the connection closes; a
    // connection still open is told now.
    if (m_segment != 0 && X11Connection() == m_connection && !xcb_connection_has_error(m_connection))
        xcb_shm_detach(m_connection, m_segment);
}

bool X11SharedPixels::Attach(xcb_connection_t* connection)
{
    if (m_segment != 0 || !connection)
        return m_segment != 0;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return false;
    const X11Reply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    // Memory passed as a file descriptor came with version 1.2: nothing of it
    // outlives the program, as a System V segment would if it were killed.
    if (!version || version->major_version < 1 ||
        (version->major_version == 1 && version->minor_version < 2))
        return false;
    const int fd = memfd_create("tekrumpalvo-present", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(2 * HalfBytes)) == 0)
        memory = mmap(nullptr, 2 * HalfBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    // The request takes the descriptor and closes it once sent.
    const xcb_void_cookie_t cookie = xcb_shm_attach_fd_checked(connection, segment, fd, 1);
    if (const X11Reply<xcb_generic_error_t> error{xcb_request_check(connection, cookie)}) {
        munmap(memory, 2 * HalfBytes);
        return false;
    }
    m_connection = connection;
    m_segment = segment;
    m_memory = static_cast<std::uint8_t*>(memory);
    return true;
}

void X11SharedPixels::BeginPresent()
{
    m_half ^= 1;
    m_used = 0;
}

std::uint8_t* X11SharedPixels::Take(std::size_t bytes, std::uint32_t& offset)
{
    if (!m_memory || bytes > HalfBytes - m_used)
        return nullptr;
    offset = static_cast<std::uint32_t>(m_half * HalfBytes + m_used);
    m_used += bytes;
    return m_memory + offset;
}
