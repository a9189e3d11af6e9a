/*
 * Binds a device context to a surface held elsewhere and reports what drawing has changed there.
 * The change record is taken on attaching and emptied; before the first attachment the queries
 * answer with nothing.
 */
#include "platform/drawing/SurfaceDC.h"

#include <QImage>

#include <memory>

#include "platform/drawing/SurfaceChanges.h"

QRect SurfaceDC::TouchedBounds() const
{
    return m_touched ? m_touched->Bounds() : QRect();
}

QRegion SurfaceDC::TouchedRegion() const
{
    return m_touched ? m_touched->Region() : QRegion();
}

const std::vector<QRect>& SurfaceDC::TouchedRuns()
{
    static const std::vector<QRect> none;
    return m_touched ? m_touched->Runs() : none;
}

void SurfaceDC::ResetTouched()
{
    if (m_touched)
        m_touched->Reset(m_surface ? m_surface->height() : 0);
}

void SurfaceDC::AttachSurface(QImage* surface, const QRegion* clip, SurfacePicture* pictures)
{
    m_surface = surface;
    m_pictures = pictures;
    m_clip = clip ? std::make_unique<QRegion>(*clip) : nullptr;
    // Moving empties the spare slot, so a second context attached meanwhile makes its own record.
    if (!m_touched)
        m_touched = SpareSurfaceChanges() ? std::move(SpareSurfaceChanges()) : std::make_unique<SurfaceChanges>();
    // Needs m_surface set first, since its height sizes the record.
    ResetTouched();
}

void SurfaceDC::DetachSurface()
{
    ForgetSurface();
}
