#include "platform/drawing/DefaultFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr int CellHeightPixels = 16;

QFont MakeFont(const QString& family)
{
    QFont font(family);
    font.setPixelSize(CellHeightPixels);
    // Antialiasing would add blended edge colours; hinting and kerning could
    // move glyphs off the 8 px grid that text layout relies on.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QFont ChooseFont()
{
    const QStringList installed = QFontDatabase::families();
    for (const char* family :
         {"Unifont-JP", "Noto Sans CJK JP", "Noto Sans Mono CJK JP", "Noto Serif CJK JP"}) {
        if (installed.contains(QString::fromLatin1(family)))
            return MakeFont(QString::fromLatin1(family));
    }
    return MakeFont(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

}  // namespace

const QFont& DefaultFont()
{
    static const QFont font = ChooseFont();
    return font;
}

const QFontMetrics& DefaultFontMetrics()
{
    static const QFontMetrics metrics(DefaultFont());
    return metrics;
}
