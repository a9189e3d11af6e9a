/*
 * Compares pictures pixel by pixel, to find one inside another or to crop one to its ink.
 */
#include "PictureSearch.h"

std::optional<QPoint> FindPicture(const QImage& image, const QImage& picture)
{
    const QImage in = image.convertToFormat(QImage::Format_ARGB32);
    const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
    if (p.isNull())
        return std::nullopt;
    // The bounds include the last position that fits: a picture 3 wide in an image 5 wide is tried
    // at 0, 1 and 2.
    for (int oy = 0; oy + p.height() <= in.height(); ++oy)
        for (int ox = 0; ox + p.width() <= in.width(); ++ox) {
            bool same = true;
            for (int y = 0; same && y < p.height(); ++y)
                for (int x = 0; same && x < p.width(); ++x) {
                    const QRgb c = p.pixel(x, y);
                    same = qAlpha(c) != 255 || (in.pixel(ox + x, oy + y) | 0xFF000000) == c;
                }
            if (same)
                return QPoint(ox, oy);
        }
    return std::nullopt;
}

QImage InkOnly(const QImage& picture)
{
    const QRgb background = picture.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background)
                ink |= QRect(x, y, 1, 1);
    // Where no pixel differs, ink is still null, and copy then returns the whole picture.
    return picture.copy(ink);
}
