#include "platform/resources/IconResource.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

QIcon LoadIconResource(UINT id)
{
    // Named by number, the resource has no suffix to tell its format by: left
    // to guess, the toolkit would look it up in the MIME database and try
    // every image plugin on it, and even with the format named it asks every
    // plugin whether it reads the file unless told not to guess at all.
    QImageReader reader(QStringLiteral(":/res/icon/%1").arg(id), "ico");
    reader.setAutoDetectImageFormat(false);
    QIcon icon;
    do {
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return icon;
}
