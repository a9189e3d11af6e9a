#include "platform/ShiftJis.h"

#include <QStringDecoder>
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
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
