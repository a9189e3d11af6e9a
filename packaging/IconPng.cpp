// Writes one size of the program's icon as a PNG, for the desktop's icon
// theme. The icon is read from the same file the program shows, so the menu
// entry and the window cannot drift apart.
//
//     tekrum_icon_png <icon.ico> <size> <out.png>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: tekrum_icon_png <icon.ico> <size> <out.png>\n");
        return 2;
    }
    const int size = QByteArray(argv[2]).toInt();
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    // An icon file holds several images; take the one drawn at this size
    // rather than scaling another.
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.width() == size && image.height() == size) {
            if (!image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
                std::fprintf(stderr, "tekrum_icon_png: cannot write %s\n", argv[3]);
                return 1;
            }
            return 0;
        }
    }
    std::fprintf(stderr, "tekrum_icon_png: %s has no %d x %d image\n", argv[1], size, size);
    return 1;
}
