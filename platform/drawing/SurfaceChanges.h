#pragma once

// What a window's device context has changed on the window's surface, row by
// row: one span of columns a row. Presenting only these rows and spans keeps a
// race tick's present to the few squares the cars moved in, although the tick
// copies the whole track. Platform-internal: names the toolkit's types.

#include <QRect>
#include <QRegion>

#include <memory>
#include <vector>

class SurfaceChanges {
public:
    // Forgets everything; rows run from 0 to height - 1.
    void Reset(int height);
    bool IsEmpty() const { return m_bottom < m_top; }
    int Height() const { return static_cast<int>(m_rows.size()); }

    // Columns [left, right) of row changed.
    void AddSpan(int row, int left, int right);
    void AddRect(const QRect& rect);

    QRect Bounds() const;
    // Runs of rows whose spans overlap, one rectangle each: a handful for a
    // race frame (one for each lane in which a car moved), top to bottom. The
    // list is the record's own and holds until the next call.
    const std::vector<QRect>& Runs();
    // The same runs as a region.
    QRegion Region();

private:
    struct Span {
        int left = 0;
        int right = 0;  // left == right: unchanged
    };
    std::vector<Span> m_rows{};
    std::vector<QRect> m_runs{};
    int m_top = 0;
    int m_bottom = -1;
};

// The record of what a window's context changed is as tall as the surface;
// made anew for every context (a race tick gets one) it would be allocated
// and cleared every time, so the one a context last let go of is kept for
// the next.
std::unique_ptr<SurfaceChanges>& SpareSurfaceChanges();
