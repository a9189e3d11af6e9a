#include "platform/drawing/SurfacePicture.h"

#include <algorithm>

namespace {

qint64 AreaOf(const QRect& r) { return static_cast<qint64>(r.width()) * r.height(); }

}  // namespace

bool SurfacePicture::Holds(qint64 pictureKey, QPoint offset) const
{
    return !m_bounds.isEmpty() && pictureKey == m_pictureKey && offset == m_offset;
}

const std::vector<QRect>& SurfacePicture::StillToCopy(qint64 pictureKey, QPoint offset,
                                                        const QRect& target)
{
    m_parts.clear();
    if (!Holds(pictureKey, offset) || !m_bounds.contains(target)) {
        m_parts.push_back(target);
        return m_parts;
    }
    for (const QRect& hole : m_holes) {
        const QRect part = hole & target;
        if (!part.isEmpty())
            m_parts.push_back(part);
    }
    return m_parts;
}

void SurfacePicture::Copied(qint64 pictureKey, QPoint offset, const QRect& target)
{
    if (target.isEmpty())
        return;
    if (Holds(pictureKey, offset)) {
        if (target.contains(m_bounds)) {
            m_bounds = target;
            m_holes.clear();
            return;
        }
        // Holes that reach outside the copy stay whole: the next copy fills
        // them again, which costs a little and is never wrong.
        std::erase_if(m_holes, [&](const QRect& hole) { return target.contains(hole); });
        return;
    }
    // The record follows the largest picture: a background copied every time
    // is worth remembering, the small pictures drawn over it are not.
    if (AreaOf(target) >= AreaOf(m_bounds)) {
        m_pictureKey = pictureKey;
        m_offset = offset;
        m_bounds = target;
        m_holes.clear();
        return;
    }
    DrawnOver(target);
}

void SurfacePicture::DrawnOver(const QRect& rect)
{
    const QRect hole = rect & m_bounds;
    if (hole.isEmpty())
        return;
    if (m_holes.size() >= MaxHoles) {
        Forget();
        return;
    }
    m_holes.push_back(hole);
}

void SurfacePicture::Forget()
{
    m_pictureKey = 0;
    m_offset = QPoint();
    m_bounds = QRect();
    m_holes.clear();
}
