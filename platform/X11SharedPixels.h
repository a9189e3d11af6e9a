#pragma once

// A small piece of memory the program shares with the X server, for putting
// pixels onto a window without sending them through the connection. It is
// used in two halves by turns, one present each: the server has long read a
// present's pixels when the one after next writes over them, 20 ms later at
// a race's pace; and should it not have, it shows a square for one frame as
// it was partly drawn, which the next present of that square puts right.

#include <cstddef>
#include <cstdint>

#include <xcb/shm.h>
#include <xcb/xcb.h>

class X11SharedPixels {
public:
    X11SharedPixels() = default;
    ~X11SharedPixels();
    X11SharedPixels(const X11SharedPixels&) = delete;
    X11SharedPixels& operator=(const X11SharedPixels&) = delete;

    // Makes the memory and has the server attach it, once; false when the
    // server cannot share memory with the program by a file descriptor (a
    // server on another machine, or without the extension).
    bool Attach(xcb_connection_t* connection);
    xcb_shm_seg_t Segment() const { return m_segment; }

    // Starts a present in the half not used last.
    void BeginPresent();
    // Room for bytes in this present's half, or nullptr when it is full;
    // offset is where it lies in the shared memory.
    std::uint8_t* Take(std::size_t bytes, std::uint32_t& offset);

private:
    // A race tick's squares take about 20 kB; a larger present (a whole
    // board) goes through the connection. The memory is all made resident at
    // once, so that the program's memory does not grow as presents vary.
    static constexpr std::size_t HalfBytes = 32 * 1024;

    xcb_connection_t* m_connection = nullptr;
    xcb_shm_seg_t m_segment = 0;
    std::uint8_t* m_memory = nullptr;
    std::size_t m_half = 1;
    std::size_t m_used = 0;
};
