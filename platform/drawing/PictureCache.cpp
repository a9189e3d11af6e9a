#include "platform/drawing/PictureCache.h"

#include <QImageReader>
#include <QString>

#include <array>
#include <atomic>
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
    // 4- and 8-bit pictures decode as Indexed8, which a painter cannot draw
    // on: small ones are converted once, here; a large one is read through its
    // palette where it is copied, and converted only for drawing into it.
    if (!image.isNull() && image.format() != QImage::Format_RGB32 && !KeepsIndexedForm(image))
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

std::mutex g_mutex;
std::map<UINT, QImage> g_pictures;
std::map<UINT, QImage> g_pictures32;

// The entry stays where it is for the life of the process.
const QImage& Picture(UINT id)
{
    auto it = g_pictures.find(id);
    // A missing picture is remembered as null too: the resources are compiled
    // in, so a later lookup could not find it either.
    if (it == g_pictures.end())
        it = g_pictures.emplace(id, DecodePicture(id)).first;
    return it->second;
}

}  // namespace

bool KeepsIndexedForm(const QImage& decoded)
{
    // Below this the 32-bit form costs too little to be worth a palette lookup.
    constexpr qsizetype LargePixels = 64 * 1024;
    return decoded.format() == QImage::Format_Indexed8 &&
           static_cast<qsizetype>(decoded.width()) * decoded.height() >= LargePixels;
}

QImage LoadPictureResource(UINT id)
{
    const QImage* picture = SharedPictureResource(id);
    return picture ? *picture : QImage();
}

const QImage* SharedPictureResource(UINT id)
{
    // A race tick loads its seven pictures anew every 10 ms: once decoded, a
    // picture with a small number is found without the lock or the search.
    static std::array<std::atomic<const QImage*>, 1024> known{};
    if (id < known.size())
        if (const QImage* picture = known[id].load(std::memory_order_acquire))
            return picture;
    const std::lock_guard lock(g_mutex);
    const QImage* picture = &Picture(id);
    if (picture->isNull())
        return nullptr;
    if (id < known.size())
        known[id].store(picture, std::memory_order_release);
    return picture;
}

QImage LoadPictureResource32(UINT id)
{
    const std::lock_guard lock(g_mutex);
    auto it = g_pictures32.find(id);
    if (it == g_pictures32.end()) {
        QImage picture = Picture(id);
        if (!picture.isNull() && picture.format() != QImage::Format_RGB32)
            picture = picture.convertToFormat(QImage::Format_RGB32);
        it = g_pictures32.emplace(id, picture).first;
    }
    return it->second;
}
