/*
 * Turns texts and byte strings into the escaped form a profile entry stores, and reads a stored
 * entry back. The encoders mark the kind with an '@' prefix where plain text would be ambiguous,
 * then EscapeValue makes the characters fit for one line. Decoding runs the other way:
 * DecodeProfileValue undoes quotes and escapes first, and only then does ParsedValue look at the
 * '@' prefix. The prefix rules of the two sides must match, or a value changes its kind on its way
 * through the file.
 */
#include "platform/profile/ProfileValue.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringDecoder>
#include <QVariant>

namespace {

bool IsHexDigit(uint ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

int HexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// The toolkit's escaped value text. Values in the "@ByteArray(" form hold one
// byte a character and escape everything outside printable ASCII; text goes
// out as UTF-8. After a numeric escape a following hex digit is escaped too,
// so that it cannot be taken into the escape.
QByteArray EscapeValue(const QString& value)
{
    // A user's text that happens to begin with one of these prefixes still counts as text, because
    // EncodeProfileText has doubled its '@' by now.
    const bool asText = !(value.startsWith(QLatin1String("@ByteArray(")) ||
                          value.startsWith(QLatin1String("@Variant(")) ||
                          value.startsWith(QLatin1String("@DateTime(")));
    QByteArray escaped;
    escaped.reserve(value.size() + value.size() / 2);
    bool needsQuotes = false;
    bool escapeHexDigit = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const uint ch = value[i].unicode();
        // Outside quotes, DecodeProfileValue takes a comma for a list separator and the value
        // would come back as Other.
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // The flag stays set after this escape, since "\x61" is open-ended as well: the character
        // 1 followed by "ab" goes out as "\x1\x61\x62".
        if (escapeHexDigit && IsHexDigit(ch)) {
            escaped += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (ch) {
        // The reader takes "\0" as the start of an octal number, so a digit after it must not go
        // out bare.
        case '\0': escaped += "\\0"; escapeHexDigit = true; break;
        case '\a': escaped += "\\a"; break;
        case '\b': escaped += "\\b"; break;
        case '\f': escaped += "\\f"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        case '\v': escaped += "\\v"; break;
        case '"':
        case '\\':
            escaped += '\\';
            escaped += char(ch);
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && !asText)) {
                escaped += "\\x" + QByteArray::number(ch, 16);
                escapeHexDigit = true;
            } else if (ch == 0xFEFF) {
                // As the first character of a run of text a reader would take
                // it for a byte-order mark and drop it.
                escaped += "\\xfeff";
                escapeHexDigit = true;
            } else if (asText) {
                // A surrogate pair is one character.
                const bool pair = value[i].isHighSurrogate() && i + 1 < value.size() &&
                                  value[i + 1].isLowSurrogate();
                escaped += value.mid(i, pair ? 2 : 1).toUtf8();
                if (pair)
                    ++i;
            } else {
                // Only 0x20 to 0x7E get here, so the cast loses nothing.
                escaped += char(ch);
            }
        }
    }
    // The reader strips spaces at either end unless they are quoted. Tabs need no such care,
    // having become "\t" above.
    if (needsQuotes || escaped.startsWith(' ') || escaped.endsWith(' ')) {
        escaped.prepend('"');
        escaped += '"';
    }
    return escaped;
}

// How many arguments "@Type(a b ...)" holds, from the '(' at `open`.
qsizetype ArgumentCount(const QString& value, qsizetype open)
{
    // Each argument ends at a space or at the ')': "(1 2 3 4)" has three spaces and one bracket,
    // which makes 4.
    qsizetype count = 0;
    for (qsizetype i = open + 1; i < value.size(); ++i)
        if (value[i] == u' ' || value[i] == u')')
            ++count;
    return count;
}

ProfileValue FromVariantStream(const QString& value)
{
    // Skips the nine characters of "@Variant(" and turns each remaining character back into its
    // byte. The closing ')' stays behind as a surplus byte after the serialised value.
    QByteArray bytes = value.mid(9).toLatin1();
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    // The version fixes the layout the bytes are read in, so it has to stay the one the stored
    // values were written with.
    stream.setVersion(QDataStream::Qt_4_0);
    QVariant variant;
    stream >> variant;
    ProfileValue decoded;
    // A variant of another type leaves the kind at its default, Other.
    if (variant.typeId() == QMetaType::QString) {
        decoded.kind = ProfileValue::Text;
        decoded.text = variant.toString();
    } else if (variant.typeId() == QMetaType::QByteArray) {
        decoded.kind = ProfileValue::Bytes;
        decoded.bytes = variant.toByteArray();
    }
    return decoded;
}

// Tells the kind by the prefix of the already unescaped text. An '@' value that fits none of the
// forms is taken as plain text just as it stands.
ProfileValue ParsedValue(const QString& value)
{
    ProfileValue decoded;
    if (value.startsWith(u'@')) {
        if (value.endsWith(u')')) {
            if (value.startsWith(QLatin1String("@ByteArray("))) {
                decoded.kind = ProfileValue::Bytes;
                // Drops the 11 characters of the prefix and the final ')': "@ByteArray(ab)" has 14
                // characters, so 14 - 12 = 2 remain.
                decoded.bytes = value.mid(11, value.size() - 12).toLatin1();
                return decoded;
            }
            if (value.startsWith(QLatin1String("@String("))) {
                decoded.kind = ProfileValue::Text;
                decoded.text = value.mid(8, value.size() - 9);
                return decoded;
            }
            if (value.startsWith(QLatin1String("@Variant(")))
                return FromVariantStream(value);
            if (value.startsWith(QLatin1String("@DateTime(")) || value == QLatin1String("@Invalid()"))
                return decoded;
            // With the wrong number of arguments the value is no point, size or rectangle and
            // falls through to text, as "@Size(1)" does.
            if ((value.startsWith(QLatin1String("@Rect(")) && ArgumentCount(value, 5) == 4) ||
                (value.startsWith(QLatin1String("@Size(")) && ArgumentCount(value, 5) == 2) ||
                (value.startsWith(QLatin1String("@Point(")) && ArgumentCount(value, 6) == 2))
                return decoded;
        }
        // Stands outside the test for ')' because a doubled '@' can begin a text with any ending:
        // "@@home" gives "@home".
        if (value.startsWith(QLatin1String("@@"))) {
            decoded.kind = ProfileValue::Text;
            decoded.text = value.mid(1);
            return decoded;
        }
    }
    decoded.kind = ProfileValue::Text;
    decoded.text = value;
    return decoded;
}

// Chops trailing spaces and tabs, but never into the first `keep` characters.
void ChopSpaces(QString& text, qsizetype keep)
{
    while (text.size() > keep && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

}  // namespace

QByteArray EncodeProfileText(const QString& text)
{
    // Comes before the '@' test: what stands inside "@String(...)" is read back verbatim, so an
    // '@' there must not be doubled.
    if (text.contains(QChar::Null))
        return EscapeValue(QLatin1String("@String(") + text + u')');
    if (text.startsWith(u'@'))
        return EscapeValue(u'@' + text);
    return EscapeValue(text);
}

// Each byte becomes the Latin-1 character of the same value, which the "@ByteArray(" prefix then
// makes EscapeValue write as a byte and not as UTF-8: 0xE9 goes out as "\xe9".
QByteArray EncodeProfileBytes(const QByteArray& bytes)
{
    return EscapeValue(QLatin1String("@ByteArray(") + QLatin1String(bytes) + u')');
}

// Scans the raw bytes once, handling an escape, a quote, a separating comma or a run of ordinary
// text at each step. Damaged input is no error: an unclosed quote simply runs to the end.
ProfileValue DecodeProfileValue(QByteArrayView raw)
{
    QString text;
    // One decoder for the whole value: a byte-order mark is dropped only at
    // its very start, as the toolkit reads it.
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;  // this item had a quoted part: its spaces stay
    qsizetype keep = 0;   // what escapes produced is never chopped
    qsizetype i = 0;
    const qsizetype size = raw.size();
    const auto skipSpaces = [&] {
        while (i < size && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        keep = text.size();
    };
    skipSpaces();
    while (i < size) {
        const char ch = raw[i];
        if (ch == '\\') {
            // A lone backslash at the very end is dropped.
            if (++i >= size)
                break;
            const char escaped = raw[i++];
            switch (escaped) {
            case 'a': text += u'\a'; break;
            case 'b': text += u'\b'; break;
            case 'f': text += u'\f'; break;
            case 'n': text += u'\n'; break;
            case 'r': text += u'\r'; break;
            case 't': text += u'\t'; break;
            case 'v': text += u'\v'; break;
            case '"': case '?': case '\'': case '\\': text += QLatin1Char(escaped); break;
            case 'x':
                if (i < size && HexValue(raw[i]) >= 0) {
                    // Takes as many hex digits as follow, keeping the low 16 bits: "\x12345"
                    // yields 0x2345. This is why EscapeValue escapes a hex digit that comes next.
                    char16_t code = 0;
                    for (; i < size && HexValue(raw[i]) >= 0; ++i)
                        code = char16_t((code << 4) + HexValue(raw[i]));
                    text += QChar(code);
                }
                break;
            case '\n':
            case '\r':
                // An escaped line break continues the value.
                if (i < size && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != escaped)
                    ++i;
                break;
            default:
                // Octal, of any length: "\101" runs 1, 8, 65 and yields 'A'.
                if (escaped >= '0' && escaped <= '7') {
                    char16_t code = char16_t(escaped - '0');
                    for (; i < size && raw[i] >= '0' && raw[i] <= '7'; ++i)
                        code = char16_t((code << 3) + (raw[i] - '0'));
                    text += QChar(code);
                }
                // Anything else after a backslash is dropped.
            }
            // Protects a space written as "\x20" from the chopping at the item's end.
            keep = text.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // Spaces between a closing quote and what follows are not part of the value: "a" in
            // quotes, a space and a bare b read as "ab".
            if (!inQuotes)
                skipSpaces();
        } else if (ch == ',' && !inQuotes) {
            isList = true;
            if (!quoted)
                ChopSpaces(text, keep);
            // Must come before skipSpaces(), which takes the text's length as the new `keep`; the
            // next item has to start from 0.
            text.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            // Starting one further on guarantees progress when the byte here is a comma inside
            // quotes. The bytes that end a run are ASCII and do not occur within a multi-byte
            // UTF-8 character, so no character is cut in two.
            qsizetype end = i + 1;
            while (end < size && raw[end] != '\\' && raw[end] != '"' && raw[end] != ',')
                ++end;
            text += fromUtf8(raw.sliced(i, end - i));
            i = end;
        }
    }
    if (!quoted)
        ChopSpaces(text, keep);
    // One comma outside quotes is enough, even with nothing after it; the items themselves are not
    // handed out.
    if (isList)
        return ProfileValue{};
    return ParsedValue(text);
}
