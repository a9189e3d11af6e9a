#include "platform/ShiftJis.h"

#include <QStringDecoder>
#include <QList>
#include <QStringEncoder>

QString DecodeShiftJis(std::string_view bytes)
{
    // Each text is decoded on its own: a cut-off lead byte at the end is invalid,
    // not held back for a next call.
    QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string EncodeShiftJis(const QString& text)
{
    QStringEncoder encoder("Shift_JIS", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    std::string whole(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (DecodeShiftJis(whole) == text)
        return whole;
    // The toolkit's stand-in for a character without a CP932 form is a byte
    // pair that decodes to something else; the code page shows '?'.
    std::string shown;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const QByteArray b = encoder.encode(one);
        const std::string bytesOfOne(b.constData(), static_cast<std::size_t>(b.size()));
        shown += DecodeShiftJis(bytesOfOne) == one ? bytesOfOne : std::string("?");
    }
    return shown;
}
