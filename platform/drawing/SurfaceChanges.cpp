/*
 * Records which pixels of a surface changed, as one half-open span [left, right) per row, with
 * m_top and m_bottom bounding the touched rows. Reset sets the number of rows, AddRect widens the
 * spans, and Bounds, Runs and Region read them back. Two separate changes in one row merge into a
 * span that also covers the gap, so results may include untouched pixels.
 */
#include "platform/drawing/SurfaceChanges.h"

#include <algorithm>

void SurfaceChanges::Reset(int height)
{
    const auto rows = static_cast<std::size_t>(std::max(0, height));
    // Only the rows that changed hold anything: a race tick's record is
    // cleared in the few rows it touched, not all of the surface's.
    if (m_rows.size() == rows) {
        for (int row = m_top; row <= m_bottom; ++row)
            m_rows[static_cast<std::size_t>(row)] = Span{};
    } else {
        m_rows.assign(rows, Span{});
    }
    m_top = 0;
    // A bottom above the top means no rows, so a second Reset clears nothing.
    m_bottom = -1;
}

void SurfaceChanges::AddSpan(int row, int left, int right)
{
    AddRect(QRect(left, row, right - left, 1));
}

void SurfaceChanges::AddRect(const QRect& rect)
{
    const int top = std::max(rect.top(), 0);
    const int bottom = std::min(rect.bottom(), static_cast<int>(m_rows.size()) - 1);
    // Only rows are clipped; columns are kept as given.
    const int left = rect.left();
    const int right = rect.left() + rect.width();
    if (top > bottom || left >= right)
        return;
    for (int row = top; row <= bottom; ++row) {
        Span& s = m_rows[static_cast<std::size_t>(row)];
        if (s.left == s.right) {
            s = Span{left, right};
        } else {
            s.left = std::min(s.left, left);
            s.right = std::max(s.right, right);
        }
    }
    // The first rectangle sets the range outright, as merging with the empty range would pull
    // m_top to 0.
    if (IsEmpty()) {
        m_top = top;
        m_bottom = bottom;
    } else {
        m_top = std::min(m_top, top);
        m_bottom = std::max(m_bottom, bottom);
    }
}

QRect SurfaceChanges::Bounds() const
{
    if (IsEmpty())
        return {};
    // Row m_top always holds a span, so its left is a sound start; untouched rows further down are
    // skipped.
    int left = m_rows[static_cast<std::size_t>(m_top)].left;
    int right = left;
    for (int row = m_top; row <= m_bottom; ++row) {
        const Span& s = m_rows[static_cast<std::size_t>(row)];
        if (s.left == s.right)
            continue;
        left = std::min(left, s.left);
        right = std::max(right, s.right);
    }
    return QRect(left, m_top, right - left, m_bottom - m_top + 1);
}

// The list is reused: the next call to Runs or Region overwrites it.
const std::vector<QRect>& SurfaceChanges::Runs()
{
    m_runs.clear();
    if (IsEmpty())
        return m_runs;
    QRect run;
    // One empty row past the end pushes out the last run.
    for (int row = m_top; row <= m_bottom + 1; ++row) {
        const Span s = row <= m_bottom ? m_rows[static_cast<std::size_t>(row)] : Span{};
        const bool changed = s.left != s.right;
        // Row 3 [10, 20) and row 4 [15, 30) join as [10, 30); row 5 [30, 40) only touches that, so
        // it starts a new run.
        const bool continues =
            changed && !run.isNull() && s.left < run.left() + run.width() && run.left() < s.right;
        if (continues) {
            const int left = std::min(run.left(), s.left);
            const int right = std::max(run.left() + run.width(), s.right);
            run = QRect(left, run.top(), right - left, row - run.top() + 1);
            continue;
        }
        if (!run.isNull())
            m_runs.push_back(run);
        run = changed ? QRect(s.left, row, s.right - s.left, 1) : QRect();
    }
    return m_runs;
}

QRegion SurfaceChanges::Region()
{
    // Each run starts below the one before it, so the runs are already the
    // sorted, non-overlapping bands a region is made of.
    const std::vector<QRect>& runs = Runs();
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

// One slot per thread, so no lock is needed; a record parked here keeps its old spans until Reset.
std::unique_ptr<SurfaceChanges>& SpareSurfaceChanges()
{
    thread_local std::unique_ptr<SurfaceChanges> spare;
    return spare;
}
