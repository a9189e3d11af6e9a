#include "platform/window/x11/X11DirectPresent.h"

#include <QImage>
#include <QRect>
#include <QWindow>
#include <QSysInfo>

#include <algorithm>
#include <cstring>

#include <sys/uio.h>
#include <xcb/xcbext.h>

#include "platform/window/x11/X11Connection.h"

namespace {

// A visual whose pixel is the 32-bit RGB picture's 0x00RRGGBB.
bool IsRgb32(const xcb_setup_t* setup, xcb_visualid_t visual, std::uint8_t depth)
{
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            if (depths.data->depth != depth)
                continue;
            for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xFF0000u && v.data->green_mask == 0xFF00u &&
                           v.data->blue_mask == 0xFFu;
            }
        }
    }
    return false;
}

// Whether the server takes a depth's pixels as 32-bit words in the host's
// byte order, rows padded to 32 bits: the picture's memory as it is.
bool TakesHostWords(const xcb_setup_t* setup, std::uint8_t depth)
{
    const bool hostLsbFirst = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLsbFirst)
        return false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == depth)
            return f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    }
    return false;
}

}  // namespace

X11DirectPresent::~X11DirectPresent()
{
    if (m_gc != 0 && X11Connection() == m_connection)
        xcb_free_gc(m_connection, m_gc);
}

bool X11DirectPresent::Prepare(std::uint32_t window)
{
    if (window == m_window)
        return m_usable;
    if (!m_connection)
        m_connection = X11Connection();
    xcb_connection_t* connection = m_connection;
    if (!connection)
        return false;
    m_window = window;
    m_usable = false;
    const auto attributesCookie = xcb_get_window_attributes(connection, window);
    const auto geometryCookie = xcb_get_geometry(connection, window);
    const X11Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    const X11Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    if (!attributes || !geometry)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (geometry->depth != 24 || !IsRgb32(setup, attributes->visual, geometry->depth) ||
        !TakesHostWords(setup, geometry->depth))
        return false;
    m_depth = geometry->depth;
    m_maxPutBytes = std::size_t(xcb_get_maximum_request_length(connection)) * 4 -
                    sizeof(xcb_put_image_request_t);
    // A context of this depth serves every window of it; one is enough.
    if (m_gc == 0) {
        m_gc = xcb_generate_id(connection);
        const std::uint32_t noExposures = 0;
        xcb_create_gc(connection, m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
    m_usable = true;
    return true;
}

bool X11DirectPresent::Put(QWindow* window, const QImage& picture, const QPoint& origin,
                           const std::vector<QRect>& rects)
{
    if (!window || picture.format() != QImage::Format_RGB32 || !window->handle())
        return false;
    const int factor = m_scale.WholeFactor(window);
    if (factor == 0)
        return false;
    if (!Prepare(static_cast<std::uint32_t>(window->winId())))
        return false;
    const QRect inPicture = picture.rect().translated(origin);
    const std::size_t square = std::size_t(factor) * std::size_t(factor);
    for (const QRect& r : rects) {
        if (!inPicture.contains(r) || std::size_t(r.width()) * r.height() * 4 * square > m_maxPutBytes)
            return false;
    }
    // The socket takes at most 1,024 pieces at once; a request sent whole
    // must stay below that, a piece a screen row.
    const int rowsAtMost = std::max(1, 512 / factor);
    for (const QRect& r : rects) {
        for (int top = r.top(); top <= r.bottom(); top += rowsAtMost) {
            const QRect band(r.left(), top, r.width(), std::min(rowsAtMost, r.bottom() + 1 - top));
            PutPart(picture, band.translated(-origin), band.topLeft() * factor, factor);
        }
    }
    xcb_flush(m_connection);
    return true;
}

void X11DirectPresent::PutPart(const QImage& picture, const QRect& part, const QPoint& to, int factor)
{
    // The request carries the part's rows end to end. Handed to the
    // connection as they lie in the picture, one piece each, they are copied
    // once, into the connection's buffer or the socket, instead of first into
    // a buffer of ours and then again. Scaled, each row is widened once into
    // a buffer of ours and that piece handed over factor times; the
    // connection has copied it by the time the request is sent.
    const int width = part.width() * factor;
    const int height = part.height() * factor;
    const std::size_t rowBytes = std::size_t(width) * 4;
    xcb_put_image_request_t header{};
    header.format = XCB_IMAGE_FORMAT_Z_PIXMAP;
    header.drawable = m_window;
    header.gc = m_gc;
    header.width = static_cast<std::uint16_t>(width);
    header.height = static_cast<std::uint16_t>(height);
    header.dst_x = static_cast<std::int16_t>(to.x());
    header.dst_y = static_cast<std::int16_t>(to.y());
    header.left_pad = 0;
    header.depth = m_depth;
    // Two pieces ahead of the request for the connection's own use, then the
    // header (a whole number of 4-byte units, so it needs no padding) and the
    // rows, each of whole pixels.
    const std::size_t pieces = 2 + 1 + std::size_t(height);
    if (m_pieces.size() < pieces)
        m_pieces.resize(pieces);
    iovec* const request = m_pieces.data() + 2;
    request[0].iov_base = &header;
    request[0].iov_len = sizeof header;
    const uchar* row = picture.constScanLine(part.y()) + part.x() * 4;
    const qsizetype stride = picture.bytesPerLine();
    if (factor == 1) {
        for (int i = 0; i < part.height(); ++i, row += stride) {
            request[1 + i].iov_base = const_cast<uchar*>(row);
            request[1 + i].iov_len = rowBytes;
        }
    } else {
        const std::size_t widened = std::size_t(width) * part.height();
        if (m_widened.size() < widened)
            m_widened.resize(widened);
        for (int i = 0; i < part.height(); ++i, row += stride) {
            std::uint32_t* const out = m_widened.data() + std::size_t(width) * i;
            std::uint32_t* to = out;
            const auto* in = reinterpret_cast<const std::uint32_t*>(row);
            for (int x = 0; x < part.width(); ++x, to += factor)
                std::fill(to, to + factor, in[x]);
            for (int k = 0; k < factor; ++k) {
                request[1 + i * factor + k].iov_base = out;
                request[1 + i * factor + k].iov_len = rowBytes;
            }
        }
    }
    const xcb_protocol_request_t info{pieces - 2, nullptr, XCB_PUT_IMAGE, 1};
    xcb_send_request(m_connection, 0, request, &info);
}
