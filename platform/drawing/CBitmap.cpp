#include "platform/CBitmap.h"

#include <QImage>

#include "platform/CDC.h"
#include "platform/drawing/PictureCache.h"

CBitmap::CBitmap() = default;

CBitmap::~CBitmap()
{
    // A bitmap that goes while still selected leaves its device context with
    // nothing to draw on rather than with a dangling pointer.
    if (m_selectedInto)
        m_selectedInto->ForgetSelection(this);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    if (m_image)
        return FALSE;
    QImage picture = LoadPictureResource(nIDResource);
    if (picture.isNull())
        return FALSE;
    m_image = std::make_unique<QImage>(std::move(picture));
    m_resourceId = nIDResource;
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* /*pDC*/, int nWidth, int nHeight)
{
    if (m_image || nWidth <= 0 || nHeight <= 0)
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
    if (!m_image || m_selectedInto)
        return FALSE;
    m_image.reset();
    m_resourceId = 0;
    return TRUE;
}

CSize CBitmap::GetSize() const
{
    return m_image ? CSize(m_image->width(), m_image->height()) : CSize();
}

QImage* CBitmap::Image()
{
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
