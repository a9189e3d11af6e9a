#include "platform/profile/ProfileText.h"

namespace {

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
