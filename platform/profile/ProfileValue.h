#pragma once

// The values of the profile file's text in their encoded form, the toolkit's
// escaped value text: the two kinds the program writes, and what a stored
// value holds.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The encoded forms of the two kinds of values the program writes: text, and
// bytes that are no text (kept byte for byte).
QByteArray EncodeProfileText(const QString& text);
QByteArray EncodeProfileBytes(const QByteArray& bytes);

// What an encoded value holds. Lists, points, rectangles, serialised values of
// other types are Other: neither text nor bytes.
struct ProfileValue {
    enum Kind { Text, Bytes, Other };
    Kind kind = Other;
    QString text{};
    QByteArray bytes{};
};
ProfileValue DecodeProfileValue(QByteArrayView encoded);
