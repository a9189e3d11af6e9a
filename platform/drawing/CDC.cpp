#include "platform/CDC.h"

#include <QImage>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CBitmap.h"
#include "platform/drawing/BitmapAccess.h"
#include "platform/drawing/SurfaceChanges.h"
#include "platform/drawing/DefaultFont.h"
#include "platform/drawing/IndexedRuns.h"
#include "platform/drawing/SurfacePicture.h"
#include "platform/text/ShiftJis.h"

namespace {

bool IsRgb32Family(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// An opaque 32-bit pixel reads the same in all three 32-bit formats, so rows
// of it can be copied byte for byte, and an 8-bit picture's rows through its
// palette; anything else goes through a painter.
bool CanCopyRows(const QImage& from, const QImage& to)
{
    return IsRgb32Family(to.format()) &&
           (from.format() == to.format() || from.format() == QImage::Format_RGB32 ||
            from.format() == QImage::Format_Indexed8);
}

// The 32-bit pixel of each of an 8-bit picture's indexes, as converting the
// picture would make it, and the picture's rows as runs of those pixels; kept
// for the picture copied last, which a race copies from every tick.
struct IndexedForm {
    std::array<QRgb, 256> palette{};
    std::unique_ptr<IndexedRuns> runs;
};

const IndexedForm& IndexedFormOf(const QImage& indexed)
{
    thread_local qint64 key = 0;
    thread_local IndexedForm form;
    if (key == indexed.cacheKey() && key != 0)
        return form;
    key = indexed.cacheKey();
    QImage every(256, 1, QImage::Format_Indexed8);
    every.setColorTable(indexed.colorTable());
    for (int i = 0; i < 256; ++i)
        every.scanLine(0)[i] = static_cast<uchar>(i);
    const QImage converted = every.convertToFormat(QImage::Format_RGB32);
    const auto* line = reinterpret_cast<const QRgb*>(converted.constScanLine(0));
    std::copy(line, line + 256, form.palette.begin());
    form.runs = std::make_unique<IndexedRuns>(indexed, form.palette);
    return form;
}

QRgb ToRgb(COLORREF color)
{
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Copies the rows of part from source (source pixel = target pixel + offset).
void CopyRows(QImage& target, const QImage& source, const QRect& part, QPoint offset,
              const IndexedForm* indexed)
{
    if (indexed) {
        // The rows a race tick restores are cold after 10 ms of other work:
        // asked for all at once, their misses overlap instead of following
        // one another. A row that repeats the one above is a copy of the row
        // just written; most others are filled from their runs; the few left
        // are looked up pixel by pixel.
        const QRgb* const colours = indexed->palette.data();
        const IndexedRuns& runs = *indexed->runs;
        uchar* const to = target.bits() + part.left() * 4;
        const qsizetype toStride = target.bytesPerLine();
        const uchar* const from = source.constBits() + part.left() + offset.x();
        const qsizetype fromStride = source.bytesPerLine();
        const int width = part.width();
        for (int row = part.top(); row <= part.bottom(); ++row) {
            uchar* const out = to + row * toStride;
            __builtin_prefetch(out, 1);
            __builtin_prefetch(out + width * 4 - 1, 1);
        }
        for (int row = part.top(); row <= part.bottom(); ++row) {
            auto* const out = reinterpret_cast<QRgb*>(to + row * toStride);
            const int fromRow = row + offset.y();
            if (row > part.top() && runs.SameAsAbove(fromRow, part.left() + offset.x(), width)) {
                std::memcpy(out, reinterpret_cast<const uchar*>(out) - toStride,
                            static_cast<std::size_t>(width) * 4);
                continue;
            }
            if (runs.HasRow(fromRow)) {
                runs.FillRow(out, fromRow, part.left() + offset.x(), width);
                continue;
            }
            const uchar* const in = from + fromRow * fromStride;
            for (int i = 0; i < width; ++i)
                out[i] = colours[in[i]];
        }
        return;
    }
    uchar* const to = target.bits();
    const qsizetype toStride = target.bytesPerLine();
    const uchar* const from = source.constBits();
    const qsizetype fromStride = source.bytesPerLine();
    const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * 4;
    const int fromX = part.left() + offset.x();
    // A car's rows are cold too: asked for first, their misses overlap.
    for (int row = part.top(); row <= part.bottom(); ++row) {
        const uchar* const in = from + (row + offset.y()) * fromStride + fromX * 4;
        __builtin_prefetch(in);
        __builtin_prefetch(in + rowBytes - 1);
    }
    for (int row = part.top(); row <= part.bottom(); ++row)
        std::memcpy(to + row * toStride + part.left() * 4,
                    from + (row + offset.y()) * fromStride + fromX * 4, rowBytes);
}

// Calls part(r) for each piece of rect that lies inside the clip (all of rect
// when there is no clip). The pieces do not overlap.
template <typename Part>
void ForEachClipped(const QRect& rect, const QRegion* clip, Part part)
{
    if (rect.isEmpty())
        return;
    if (!clip) {
        part(rect);
        return;
    }
    for (const QRect& r : *clip) {
        const QRect piece = rect & r;
        if (!piece.isEmpty())
            part(piece);
    }
}

}  // namespace

namespace {

// A race tick makes a memory context and lets it go every 10 ms; the first
// bitmaps of contexts that went are kept for the next ones rather than freed
// and allocated anew.
constexpr std::size_t SpareInitialBitmapsAtMost = 4;

std::vector<std::unique_ptr<CBitmap>>& SpareInitialBitmaps()
{
    thread_local std::vector<std::unique_ptr<CBitmap>> spare;
    return spare;
}

}  // namespace

CDC::CDC() = default;

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* /*pDC*/)
{
    if (m_memoryDC || m_surface)
        return FALSE;
    // Every memory context starts with the same black pixel, shared until
    // something draws into one (a race tick makes a context for its pictures).
    static const QImage blackPixel = [] {
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(0xFF000000u);
        return pixel;
    }();
    std::vector<std::unique_ptr<CBitmap>>& spare = SpareInitialBitmaps();
    if (spare.empty()) {
        m_initialBitmap = std::make_unique<CBitmap>();
    } else {
        m_initialBitmap = std::move(spare.back());
        spare.pop_back();
    }
    BitmapAccess::HoldShared(*m_initialBitmap, blackPixel);
    m_memoryDC = true;
    SelectObject(m_initialBitmap.get());
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_memoryDC && !m_surface)
        return FALSE;
    if (m_selected) {
        BitmapAccess::SetSelectedInto(*m_selected, nullptr);
        m_selected = nullptr;
    }
    // Kept for the next memory context unless the program selected it into
    // another one meanwhile.
    std::vector<std::unique_ptr<CBitmap>>& spare = SpareInitialBitmaps();
    if (m_initialBitmap && !BitmapAccess::SelectedInto(*m_initialBitmap) &&
        spare.size() < SpareInitialBitmapsAtMost)
        spare.push_back(std::move(m_initialBitmap));
    m_initialBitmap.reset();
    m_memoryDC = false;
    ForgetSurface();
    return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    if (!m_memoryDC || !pBitmap || !BitmapAccess::HeldImage(*pBitmap))
        return nullptr;
    if (const CDC* other = BitmapAccess::SelectedInto(*pBitmap); other && other != this)
        return nullptr;
    CBitmap* previous = m_selected;
    if (previous)
        BitmapAccess::SetSelectedInto(*previous, nullptr);
    m_selected = pBitmap;
    BitmapAccess::SetSelectedInto(*pBitmap, this);
    return previous;
}

QImage* CDC::Target() const
{
    if (m_surface)
        return m_surface;
    return m_selected ? m_selected->Image() : nullptr;
}

const QImage* CDC::Source() const
{
    if (m_surface)
        return m_surface;
    return m_selected ? BitmapAccess::HeldImage(*m_selected) : nullptr;
}

void CDC::Touch(const QRect& rect)
{
    if (m_touched)
        m_touched->AddRect(rect);
    if (m_pictures)
        m_pictures->DrawnOver(rect);
}

void CDC::ForgetSurface()
{
    m_surface = nullptr;
    m_pictures = nullptr;
    m_clip.reset();
    if (m_touched && !SpareSurfaceChanges())
        SpareSurfaceChanges() = std::move(m_touched);
    m_touched.reset();
}

void CDC::RestoreDefaults()
{
    m_textColor = RGB(0, 0, 0);
    m_bkColor = RGB(255, 255, 255);
    m_bkMode = OPAQUE;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop)
{
    QImage* target = Target();
    const QImage* source = pSrcDC ? pSrcDC->Source() : nullptr;
    if (dwRop != SRCCOPY || !target || !source)
        return FALSE;
    if (nWidth <= 0 || nHeight <= 0)
        return TRUE;

    const int dx = xSrc - x;
    const int dy = ySrc - y;
    // Only pixels that exist in the source are copied; the rest of the
    // destination rectangle keeps what it had.
    const QRect inSource = QRect(xSrc, ySrc, nWidth, nHeight) & source->rect();
    const QRect rect = inSource.translated(-dx, -dy) & target->rect();
    if (rect.isEmpty())
        return TRUE;

    // Made only for a copy within one bitmap: an image made and freed for
    // every copy of a race tick would cost more than some of the copies.
    std::optional<QImage> overlapCopy;
    const bool overlaps = source == target;
    if (overlaps) {
        overlapCopy = source->copy(inSource);
        source = &*overlapCopy;
    }
    const int sourceLeft = overlaps ? -inSource.left() : 0;
    const int sourceTop = overlaps ? -inSource.top() : 0;

    if (CanCopyRows(*source, *target)) {
        // Source pixel = target pixel + offset.
        const QPoint offset(dx + sourceLeft, dy + sourceTop);
        const bool indexed = source->format() == QImage::Format_Indexed8;
        const IndexedForm* form = indexed ? &IndexedFormOf(*source) : nullptr;
        const bool known = m_pictures && !overlaps;
        ForEachClipped(rect, m_clip.get(), [&](const QRect& part) {
            if (!known) {
                CopyRows(*target, *source, part, offset, form);
                Touch(part);
                return;
            }
            // Only what has been drawn over since the same copy was made last
            // is copied again, and only that changes on the screen.
            for (const QRect& r : m_pictures->StillToCopy(source->cacheKey(), offset, part)) {
                CopyRows(*target, *source, r, offset, form);
                if (m_touched)
                    m_touched->AddRect(r);
            }
            m_pictures->Copied(source->cacheKey(), offset, part);
        });
        return TRUE;
    }

    QPainter painter(target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    ForEachClipped(rect, m_clip.get(), [&](const QRect& part) {
        painter.drawImage(part.topLeft(), *source,
                          part.translated(dx + sourceLeft, dy + sourceTop));
        Touch(part);
    });
    return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return std::exchange(m_textColor, crColor);
}

COLORREF CDC::GetTextColor() const { return m_textColor; }

COLORREF CDC::GetBkColor() const { return m_bkColor; }

int CDC::SetBkMode(int nBkMode)
{
    if (nBkMode != TRANSPARENT && nBkMode != OPAQUE)
        return 0;
    return std::exchange(m_bkMode, nBkMode);
}

int CDC::GetBkMode() const { return m_bkMode; }

void CDC::FillClipped(const QRect& rect, COLORREF color)
{
    QImage* target = Target();
    if (!target || target->isNull())
        return;
    const QRect inside = rect & target->rect();
    const QRgb pixel = ToRgb(color);
    if (IsRgb32Family(target->format())) {
        uchar* const bits = target->bits();
        const qsizetype stride = target->bytesPerLine();
        ForEachClipped(inside, m_clip.get(), [&](const QRect& part) {
            for (int row = part.top(); row <= part.bottom(); ++row) {
                auto* line = reinterpret_cast<QRgb*>(bits + row * stride);
                std::fill(line + part.left(), line + part.left() + part.width(), pixel);
            }
            Touch(part);
        });
        return;
    }
    QPainter painter(target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    ForEachClipped(inside, m_clip.get(), [&](const QRect& part) {
        painter.fillRect(part, QColor(pixel));
        Touch(part);
    });
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    m_bkColor = color;
    FillClipped(QRect(rect.left, rect.top, rect.Width(), rect.Height()), color);
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount)
{
    QImage* target = Target();
    if (!target || nCount < 0 || (nCount > 0 && !lpszString))
        return FALSE;
    if (nCount == 0 || target->isNull())
        return TRUE;

    const QString text =
        DecodeShiftJis(std::string_view(lpszString, static_cast<std::size_t>(nCount)));
    // One layout of the text gives its width, its glyphs and where their ink
    // reaches; asking the font metrics and the painter instead lays the text
    // out once for each.
    QTextLayout layout(text, DefaultFont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();

    const QFontMetrics& metrics = DefaultFontMetrics();
    const QRect cell(x, y, qRound(line.horizontalAdvance()), metrics.height());
    if (m_bkMode == OPAQUE)
        FillClipped(cell, m_bkColor);

    // The glyph runs stand on the line's baseline; the text's own stands the
    // default font's ascent below (x, y), whatever fallback font the line uses.
    const QPointF origin(x, y + metrics.ascent() - line.ascent());
    QRectF ink;
    {
        QPainter painter(target);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        if (m_clip)
            painter.setClipRegion(*m_clip);
        painter.setPen(QColor(ToRgb(m_textColor)));
        for (const QGlyphRun& run : runs) {
            painter.drawGlyphRun(origin, run);
            ink |= run.boundingRect().translated(origin);
        }
    }

    // Glyphs of a fallback font may reach outside their cells.
    QRect inked = (cell | ink.toAlignedRect()) & target->rect();
    if (m_clip)
        inked = m_clip->intersected(inked).boundingRect();
    if (!inked.isEmpty())
        Touch(inked);
    return TRUE;
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    const QFontMetrics& metrics = DefaultFontMetrics();
    if (nCount <= 0 || !lpszString)
        return CSize(0, metrics.height());
    const QString text =
        DecodeShiftJis(std::string_view(lpszString, static_cast<std::size_t>(nCount)));
    return CSize(metrics.horizontalAdvance(text), metrics.height());
}
