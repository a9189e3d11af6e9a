#include "platform/DialogFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include "platform/ResourceText.h"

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
    return DialogBaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

int DialogBaseUnits::ToPixelsX(int units) const { return MulDiv(units, x, 4); }
int DialogBaseUnits::ToPixelsY(int units) const { return MulDiv(units, y, 8); }
