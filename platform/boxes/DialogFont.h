#pragma once

// The font a dialog template names, and the dialog units it defines.
// Platform-internal: it names the toolkit's types.

#include <string_view>

#include <QFont>
#include <QPoint>
#include <QRect>

// The template's face at its point size, as a 96 dpi screen would draw it.
// A face that is not installed gives way to an installed Japanese Gothic face
// of similar build (proportional where the template's is), then to whatever
// the font system offers for Japanese sans-serif text.
QFont DialogFont(std::u16string_view face, int pointSize);

// One dialog unit is a quarter of the font's average character width across
// and an eighth of its character height down.
struct DialogBaseUnits {
    int x = 0;  // average character width in pixels
    int y = 0;  // character height in pixels

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QPoint ToPixels(int x, int y) const { return QPoint(ToPixelsX(x), ToPixelsY(y)); }
    QRect ToPixels(int x, int y, int cx, int cy) const
    {
        return QRect(ToPixels(x, y), QSize(ToPixelsX(cx), ToPixelsY(cy)));
    }
};
DialogBaseUnits BaseUnitsOf(const QFont& font);
