#pragma once

// Puts parts of a window's surface straight onto its X window. A race tick
// changes a few small squares; through the toolkit's backing store each of
// them is first put into the store's copy on the server and then copied from
// there to the window, and the requests around them (clips, the copy of their
// bounding box) cost the server more than the squares themselves. One put a
// square onto the window is all the screen needs. The pixels go through the
// connection: memory shared with the server is read when the server gets to
// the request, and on a busy machine that can be after the program has drawn
// the next squares into it, which then stay on the screen where the race
// does not draw again; learning when the server has read it costs a round
// trip's answer every tick, which measured dearer than sending the pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <sys/uio.h>
#include <xcb/xcb.h>

#include "platform/window/WindowScale.h"

class QImage;
class QPoint;
class QRect;
class QWindow;

class X11DirectPresent {
public:
    X11DirectPresent() = default;
    ~X11DirectPresent();
    X11DirectPresent(const X11DirectPresent&) = delete;
    X11DirectPresent& operator=(const X11DirectPresent&) = delete;

    // Puts rects (window coordinates) of picture, whose top left lies at
    // origin in window, onto the window and sends them. On a window scaled
    // by a whole factor each picture pixel becomes a square of that many
    // screen pixels a side, as the toolkit's own present enlarges it
    // (nearest neighbour). Sends nothing and answers false when it cannot:
    // not on X11, a window whose pixels are not the picture's (not 24-bit
    // true colour in the picture's byte order), one scaled by a fraction, a
    // picture that is not 32-bit RGB, or a rectangle too large for one
    // request. The caller then presents another way.
    bool Put(QWindow* window, const QImage& picture, const QPoint& origin,
             const std::vector<QRect>& rects);

private:
    // Looks at a window once: whether its pixels are the picture's, and a
    // graphics context for it.
    bool Prepare(std::uint32_t window);
    // Puts part (picture coordinates) at to (screen pixels of the window),
    // each pixel a square of factor screen pixels a side.
    void PutPart(const QImage& picture, const QRect& part, const QPoint& to, int factor);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_window = 0;  // the window last looked at
    bool m_usable = false;
    std::uint8_t m_depth = 0;
    std::size_t m_maxPutBytes = 0;  // pixels one PutImage request can carry
    std::uint32_t m_gc = 0;
    std::vector<iovec> m_pieces;  // one request's pieces: its header and rows
    // A scaled request's rows, each widened once and sent factor times.
    std::vector<std::uint32_t> m_widened;
    WindowScale m_scale;
};
