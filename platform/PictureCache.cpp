#include "platform/PictureCache.h"

#include <QImageReader>
#include <QString>

#include <map>
#include <mutex>

namespace {

QImage DecodePicture(UINT id)
{
    // Every picture is a BMP; named by number, the resource has no suffix to
    // tell that by, and left to guess (even with the format named, unless told
    // not to guess), the toolkit would try every image plugin on it before its
    // own BMP reader, and load them all.
    QImageReader reader(QStringLiteral(":/res/bitmap/%1").arg(id), "BMP");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // 4- and 8-bit pictures decode as Indexed8, which a painter cannot draw on
    // and which the row copies cannot read: convert once, here.
    if (!image.isNull() && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

}  // namespace

QImage LoadPictureResource(UINT id)
{
    static std::mutex mutex;
    static std::map<UINT, QImage> pictures;
    const std::lock_guard lock(mutex);
    auto it = pictures.find(id);
    // A missing picture is remembered as null too: the resources are compiled
    // in, so a later lookup could not find it either.
    if (it == pictures.end())
        it = pictures.emplace(id, DecodePicture(id)).first;
    return it->second;
}
