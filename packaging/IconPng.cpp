// Writes the program's icon for the desktop's icon theme, from the 32 x 32
// racing car of the icon the window shows, so the menu entry and the window
// cannot drift apart.
//
//     tekrum_icon_png <icon.ico> <size> <out.png>
//     tekrum_icon_png <icon.ico> svg <out.svg>
//
// The car is pixel art: every size is the car scaled by a whole factor with
// nearest-neighbour sampling (halved below 32 px), centred on a transparent
// square of the size asked for, and the scalable icon draws each pixel as a
// square, so no size is ever blurred.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int CarSize = 32;

QImage ReadCar(const QString& path)
{
    QImageReader reader(path);
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.width() == CarSize && image.height() == CarSize)
            return image.convertToFormat(QImage::Format_ARGB32);
    }
    return {};
}

QImage Scaled(const QImage& car, int size)
{
    QImage out(size, size, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    // Whole factors only: up by size / 32, or down by two for the small sizes.
    const bool halve = size < CarSize;
    const int drawn = halve ? CarSize / 2 : CarSize * (size / CarSize);
    const int offset = (size - drawn) / 2;
    for (int y = 0; y < drawn; ++y)
        for (int x = 0; x < drawn; ++x) {
            const int sx = halve ? x * 2 : x * CarSize / drawn;
            const int sy = halve ? y * 2 : y * CarSize / drawn;
            out.setPixel(offset + x, offset + y, car.pixel(sx, sy));
        }
    return out;
}

// One rectangle for each run of like pixels in a row; transparent pixels are
// left out.
QByteArray Svg(const QImage& car)
{
    QByteArray svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
           "viewBox=\"0 0 32 32\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < car.height(); ++y)
        for (int x = 0; x < car.width();) {
            const QRgb pixel = car.pixel(x, y);
            int end = x + 1;
            while (end < car.width() && car.pixel(end, y) == pixel)
                ++end;
            if (qAlpha(pixel) != 0) {
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"#%4\"")
                           .arg(x).arg(y).arg(end - x)
                           .arg(pixel & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                           .toLatin1();
                if (qAlpha(pixel) != 255)
                    svg += QStringLiteral(" fill-opacity=\"%1\"").arg(qAlpha(pixel) / 255.0, 0, 'f', 3).toLatin1();
                svg += "/>\n";
            }
            x = end;
        }
    svg += "</svg>\n";
    return svg;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: tekrum_icon_png <icon.ico> <size>|svg <out>\n");
        return 2;
    }
    const QImage car = ReadCar(QString::fromLocal8Bit(argv[1]));
    if (car.isNull()) {
        std::fprintf(stderr, "tekrum_icon_png: %s has no %d x %d image\n", argv[1], CarSize, CarSize);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[3]);
    if (QByteArray(argv[2]) == "svg") {
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Svg(car)) < 0) {
            std::fprintf(stderr, "tekrum_icon_png: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    const int size = QByteArray(argv[2]).toInt();
    if (size < CarSize / 2) {
        std::fprintf(stderr, "tekrum_icon_png: no icon smaller than %d px\n", CarSize / 2);
        return 2;
    }
    if (!Scaled(car, size).save(out, "PNG")) {
        std::fprintf(stderr, "tekrum_icon_png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
