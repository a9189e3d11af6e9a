#include "platform/IconResource.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

QIcon LoadIconResource(UINT id)
{
    // Named by number, the resource has no suffix to tell its format by: left
    // to guess, the toolkit would look it up in the MIME database and try
    // every image plugin on it.
    QImageReader reader(QStringLiteral(":/res/icon/%1").arg(id), "ico");
    QIcon icon;
    do {
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return icon;
}
