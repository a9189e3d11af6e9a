#include "platform/boxes/DialogFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QStringList>

#include "platform/resources/ResourceText.h"

#include <cstdint>

namespace {

// Installed stand-ins for the proportional Japanese Gothic faces, the closest
// first.
const QStringList& GothicFallbacks()
{
    static const QStringList faces = {
        QStringLiteral("MS PGothic"),   QStringLiteral("IPAPGothic"),
        QStringLiteral("VL PGothic"),   QStringLiteral("TakaoPGothic"),
        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Source Han Sans JP"),
        QStringLiteral("Noto Sans JP"),
    };
    return faces;
}

// Rounded to the nearest, halves away from zero, as the window system scales.
int MulDiv(int number, int numerator, int denominator)
{
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

std::int16_t SignedWordAt(const QByteArray& table, int offset)
{
    return static_cast<std::int16_t>((static_cast<unsigned char>(table[offset]) << 8) |
                                     static_cast<unsigned char>(table[offset + 1]));
}

// The character cell's height as the window system measures it: the face's
// ascent plus descent from its horizontal header, scaled to the pixel size
// and rounded once. The toolkit rounds ascent and descent up each on its own
// (and takes the larger descent of another table), which makes IPAPGothic's
// 12-pixel cell 13 pixels high and every dialog a twelfth too tall.
int CellHeight(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray hhea = raw.isValid() ? raw.fontTable("hhea") : QByteArray();
    const int units = raw.isValid() ? static_cast<int>(raw.unitsPerEm()) : 0;
    const int pixels = raw.isValid() ? static_cast<int>(raw.pixelSize() + 0.5) : 0;
    if (hhea.size() >= 8 && units > 0 && pixels > 0) {
        const int extent = SignedWordAt(hhea, 4) - SignedWordAt(hhea, 6);
        if (extent > 0)
            return MulDiv(extent, pixels, units);
    }
    return QFontMetrics(font).height();
}

}  // namespace

QFont DialogFont(std::u16string_view face, int pointSize)
{
    const QString wanted = ResourceQString(face);
    const QStringList installed = QFontDatabase::families();
    QString family;
    if (installed.contains(wanted))
        family = wanted;
    for (const QString& candidate : GothicFallbacks())
        if (family.isEmpty() && installed.contains(candidate))
            family = candidate;

    QFont font(family.isEmpty() ? wanted : family);
    font.setStyleHint(QFont::SansSerif);
    // Points on a 96 dpi screen, as the program's pixel layout assumes; the
    // toolkit scales pixels for denser screens.
    font.setPixelSize(MulDiv(pointSize, 96, 72));
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The average of the 52 Latin letters, rounded as the window system does.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogBaseUnits{(letters / 26 + 1) / 2, CellHeight(font)};
}

int DialogBaseUnits::ToPixelsX(int units) const { return MulDiv(units, x, 4); }
int DialogBaseUnits::ToPixelsY(int units) const { return MulDiv(units, y, 8); }
