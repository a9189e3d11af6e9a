#include "platform/CBitmap.h"

#include <QImage>

#include <utility>

#include "platform/CDC.h"
#include "platform/drawing/BitmapAccess.h"
#include "platform/drawing/PictureCache.h"

CBitmap::CBitmap() = default;

CBitmap::~CBitmap()
{
    // A bitmap that goes while still selected leaves its device context with
    // nothing to draw on rather than with a dangling pointer.
    if (m_selectedInto)
        BitmapAccess::ForgetSelection(*m_selectedInto, this);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    if (m_image || m_shared)
        return FALSE;
    m_shared = SharedPictureResource(nIDResource);
    if (!m_shared)
        return FALSE;
    m_resourceId = nIDResource;
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* /*pDC*/, int nWidth, int nHeight)
{
    if (m_image || m_shared || nWidth <= 0 || nHeight <= 0)
        return FALSE;
    auto image = std::make_unique<QImage>(nWidth, nHeight, QImage::Format_RGB32);
    if (image->isNull())
        return FALSE;
    image->fill(0xFF000000u);
    m_image = std::move(image);
    return TRUE;
}

BOOL CBitmap::DeleteObject()
{
    if ((!m_image && !m_shared) || m_selectedInto)
        return FALSE;
    m_image.reset();
    m_shared = nullptr;
    m_resourceId = 0;
    return TRUE;
}

CSize CBitmap::GetSize() const
{
    const QImage* held = m_shared ? m_shared : m_image.get();
    return held ? CSize(held->width(), held->height()) : CSize();
}

QImage* CBitmap::Image()
{
    if (m_shared)
        m_image = std::make_unique<QImage>(*std::exchange(m_shared, nullptr));
    // A picture held in its 8-bit form becomes the 32-bit bitmap it stands
    // for as soon as anything draws into it or reads it directly.
    if (m_image && m_image->format() != QImage::Format_RGB32)
        *m_image = m_resourceId ? LoadPictureResource32(m_resourceId)
                                : m_image->convertToFormat(QImage::Format_RGB32);
    return m_image.get();
}

const QImage* CBitmap::Image() const
{
    return const_cast<CBitmap*>(this)->Image();
}
