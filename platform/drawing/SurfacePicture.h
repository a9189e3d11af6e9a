#pragma once

// Which picture a window's surface is known to show, where, and where not: the
// last large copy of a picture, with the holes that other drawing has made in
// it since. A race tick copies the whole track and then the cars over it; with
// this record the next tick's track copy only restores the squares the cars
// covered. Platform-internal: names the toolkit's types.

#include <QPoint>
#include <QRect>

#include <vector>

class SurfacePicture {
public:
    // The parts of target (surface pixels) that a copy of the picture with the
    // given key still has to write (they may overlap); offset is where the
    // copy reads from, as picture pixel = surface pixel + offset. The list
    // is the record's own and holds until the next call.
    const std::vector<QRect>& StillToCopy(qint64 pictureKey, QPoint offset, const QRect& target);
    // target now holds that copy.
    void Copied(qint64 pictureKey, QPoint offset, const QRect& target);
    // Something else has been drawn on rect.
    void DrawnOver(const QRect& rect);
    void Forget();

private:
    bool Holds(qint64 pictureKey, QPoint offset) const;

    // Past this many holes the record is not worth keeping.
    static constexpr std::size_t MaxHoles = 64;

    qint64 m_pictureKey = 0;
    QPoint m_offset{};
    QRect m_bounds{};  // where the copy lies, holes included
    std::vector<QRect> m_holes{};
    // What StillToCopy answered last: a tick asks seven times, and a list
    // made for each answer would be allocated and freed every time.
    std::vector<QRect> m_parts{};
};
