#include "platform/profile/ProfileText.h"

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

bool IsLineSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

QByteArrayView Trimmed(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && (IsLineSpace(bytes.front()) || bytes.front() == '\v' || bytes.front() == '\f'))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && (IsLineSpace(bytes.back()) || bytes.back() == '\v' || bytes.back() == '\f'))
        bytes.chop(1);
    return bytes;
}

// One logical line: it ends at a line break or a ';' outside quotes; a
// backslash takes the next character with it, a line break included, so an
// escaped break continues the line. Lines that begin with ';' are comments.
struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;  // the first '=' outside quotes, from the line's start
};

bool NextLine(QByteArrayView data, qsizetype& pos, Line& line)
{
    const qsizetype size = data.size();
    for (;;) {
        while (pos < size && IsLineSpace(data[pos]))
            ++pos;
        if (pos >= size || data[pos] != ';')
            break;
        while (pos < size && data[pos] != '\n' && data[pos] != '\r')
            ++pos;
    }
    line = Line{pos, 0, -1};
    bool quoted = false;
    qsizetype i = pos;
    while (i < size) {
        const char ch = data[i];
        if (ch == '\\') {
            ++i;
            if (i < size) {
                const char escaped = data[i++];
                if (i < size && ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                    ++i;
            }
            continue;
        }
        if (ch == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (ch == '\n' || ch == '\r' || ch == ';')
                break;
            if (ch == '=' && line.equals < 0)
                line.equals = i - line.start;
        }
        ++i;
    }
    pos = i;
    line.length = i - line.start;
    return line.length > 0;
}

// "%XX" and "%UXXXX" stand for a character, "\" for the "/" of a sub-key.
QString UnescapeName(QByteArrayView bytes)
{
    const QString decoded = QString::fromUtf8(bytes);
    const qsizetype size = decoded.size();
    QString name;
    name.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const QChar ch = decoded[i];
        if (ch == u'\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (ch == u'%' && i + 1 < size) {
            const bool wide = decoded[i + 1] == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            if (first + digits <= size) {
                bool ok = false;
                const ushort code = decoded.mid(first, digits).toUShort(&ok, 16);
                if (ok) {
                    name += QChar(code);
                    i = first + digits;
                    continue;
                }
            }
        }
        name += ch;
        ++i;
    }
    return name;
}

// The escaped form of a name. A group's header keeps the spaces inside its
// name; at either end a space would be lost to the reader's trimming.
QByteArray EscapeName(const QString& name, bool header)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray escaped;
    escaped.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        uint ch = name[i].unicode();
        if (ch == '/') {
            escaped += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                   ch == '_' || ch == '-' || ch == '.') {
            escaped += char(ch);
        } else if (header && ch == ' ' && i != 0 && i != name.size() - 1) {
            escaped += ' ';
        } else if (ch <= 0xFF) {
            escaped += '%';
            escaped += hex[ch >> 4];
            escaped += hex[ch & 0xF];
        } else {
            escaped += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                escaped += hex[(ch >> shift) & 0xF];
        }
    }
    return escaped;
}

// The section a "[...]" header opens, as the prefix of its keys.
QString SectionPrefix(QByteArrayView header)
{
    if (header.isEmpty() || header.toByteArray().compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (header.toByteArray().compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(header.sliced(1)) + u'/';
    return UnescapeName(header) + u'/';
}

// A value as it stood in the file, made safe to be followed by other lines: a
// quote left open, a backslash or an escaped line break at the very end of
// the file would swallow them. Closing the quote and dropping the others
// reads the same.
QByteArray Closed(QByteArrayView raw)
{
    bool quoted = false;
    qsizetype drop = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\') {
            if (i + 1 >= raw.size())
                drop = 1;
            else if (i + 2 == raw.size() && (raw[i + 1] == '\n' || raw[i + 1] == '\r'))
                drop = 2;
            ++i;
        } else if (raw[i] == '"') {
            quoted = !quoted;
        }
    }
    QByteArray value = raw.toByteArray();
    value.chop(drop);
    if (quoted)
        value += '"';
    return value;
}

// The toolkit's escaped value text. Values in the "@ByteArray(" form hold one
// byte a character and escape everything outside printable ASCII; text goes
// out as UTF-8. After a numeric escape a following hex digit is escaped too,
// so that it cannot be taken into the escape.
QByteArray EscapeValue(const QString& value)
{
    const bool asText = !(value.startsWith(QLatin1String("@ByteArray(")) ||
                          value.startsWith(QLatin1String("@Variant(")) ||
                          value.startsWith(QLatin1String("@DateTime(")));
    QByteArray escaped;
    escaped.reserve(value.size() + value.size() / 2);
    bool needsQuotes = false;
    bool escapeHexDigit = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const uint ch = value[i].unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeHexDigit && IsHexDigit(ch)) {
            escaped += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (ch) {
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
                escaped += char(ch);
            }
        }
    }
    if (needsQuotes || escaped.startsWith(' ') || escaped.endsWith(' ')) {
        escaped.prepend('"');
        escaped += '"';
    }
    return escaped;
}

// How many arguments "@Type(a b ...)" holds, from the '(' at `open`.
qsizetype ArgumentCount(const QString& value, qsizetype open)
{
    qsizetype count = 0;
    for (qsizetype i = open + 1; i < value.size(); ++i)
        if (value[i] == u' ' || value[i] == u')')
            ++count;
    return count;
}

ProfileValue FromVariantStream(const QString& value)
{
    QByteArray bytes = value.mid(9).toLatin1();
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    QVariant variant;
    stream >> variant;
    ProfileValue decoded;
    if (variant.typeId() == QMetaType::QString) {
        decoded.kind = ProfileValue::Text;
        decoded.text = variant.toString();
    } else if (variant.typeId() == QMetaType::QByteArray) {
        decoded.kind = ProfileValue::Bytes;
        decoded.bytes = variant.toByteArray();
    }
    return decoded;
}

ProfileValue ParsedValue(const QString& value)
{
    ProfileValue decoded;
    if (value.startsWith(u'@')) {
        if (value.endsWith(u')')) {
            if (value.startsWith(QLatin1String("@ByteArray("))) {
                decoded.kind = ProfileValue::Bytes;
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
            if ((value.startsWith(QLatin1String("@Rect(")) && ArgumentCount(value, 5) == 4) ||
                (value.startsWith(QLatin1String("@Size(")) && ArgumentCount(value, 5) == 2) ||
                (value.startsWith(QLatin1String("@Point(")) && ArgumentCount(value, 6) == 2))
                return decoded;
        }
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

// "a//b/" is "a/b", as the toolkit reads it.
QString NormalizedKey(const QString& key)
{
    QString normalized;
    normalized.reserve(key.size());
    for (const QChar ch : key)
        if (ch != u'/' || (!normalized.isEmpty() && normalized.back() != u'/'))
            normalized += ch;
    if (normalized.endsWith(u'/'))
        normalized.chop(1);
    return normalized;
}

void ChopSpaces(QString& text, qsizetype keep)
{
    while (text.size() > keep && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

}  // namespace

ProfileText ProfileText::Parse(QByteArrayView data)
{
    ProfileText text;
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    QString section;  // the current section's key prefix
    qsizetype pos = 0;
    Line line;
    while (NextLine(data, pos, line)) {
        const QByteArrayView content = data.sliced(line.start, line.length);
        if (content.front() == '[') {
            qsizetype close = content.indexOf(']');
            if (close < 0)
                close = content.size();
            section = SectionPrefix(Trimmed(content.sliced(1, close - 1)));
            continue;
        }
        if (line.equals < 0)
            continue;
        const QString key = NormalizedKey(section + UnescapeName(Trimmed(content.first(line.equals))));
        if (key.isEmpty() || key.size() < section.size())
            continue;  // no name
        // A name given twice keeps its last value, as the toolkit reads it.
        text.m_values[key] = Closed(content.sliced(line.equals + 1));
    }
    return text;
}

QByteArray ProfileText::Serialize() const
{
    std::map<QString, std::map<QString, const QByteArray*>> sections;
    for (const auto& [key, value] : m_values) {
        const qsizetype slash = key.indexOf(u'/');
        if (slash < 0)
            sections[QString()][key] = &value;
        else
            sections[key.left(slash)][key.mid(slash + 1)] = &value;
    }
    QByteArray text;
    for (const auto& [section, entries] : sections) {
        QByteArray header = EscapeName(section, true);
        if (header.isEmpty())
            header = "[General]";
        else if (header.compare("general", Qt::CaseInsensitive) == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        if (!text.isEmpty())
            text += '\n';
        text += header + '\n';
        for (const auto& [name, value] : entries)
            text += EscapeName(name, false) + '=' + *value + '\n';
    }
    return text;
}

const QByteArray* ProfileText::Find(const QString& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : &found->second;
}

void ProfileText::Set(const QString& key, QByteArray encodedValue)
{
    m_values[key] = std::move(encodedValue);
}

void ProfileText::Remove(const QString& key)
{
    m_values.erase(key);
    const QString prefix = key + u'/';
    for (auto it = m_values.lower_bound(prefix); it != m_values.end() && it->first.startsWith(prefix);)
        it = m_values.erase(it);
}

QByteArray EncodeProfileText(const QString& text)
{
    if (text.contains(QChar::Null))
        return EscapeValue(QLatin1String("@String(") + text + u')');
    if (text.startsWith(u'@'))
        return EscapeValue(u'@' + text);
    return EscapeValue(text);
}

QByteArray EncodeProfileBytes(const QByteArray& bytes)
{
    return EscapeValue(QLatin1String("@ByteArray(") + QLatin1String(bytes) + u')');
}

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
                if (escaped >= '0' && escaped <= '7') {
                    char16_t code = char16_t(escaped - '0');
                    for (; i < size && raw[i] >= '0' && raw[i] <= '7'; ++i)
                        code = char16_t((code << 3) + (raw[i] - '0'));
                    text += QChar(code);
                }
                // Anything else after a backslash is dropped.
            }
            keep = text.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (ch == ',' && !inQuotes) {
            isList = true;
            if (!quoted)
                ChopSpaces(text, keep);
            text.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            qsizetype end = i + 1;
            while (end < size && raw[end] != '\\' && raw[end] != '"' && raw[end] != ',')
                ++end;
            text += fromUtf8(raw.sliced(i, end - i));
            i = end;
        }
    }
    if (!quoted)
        ChopSpaces(text, keep);
    if (isList)
        return ProfileValue{};
    return ParsedValue(text);
}
