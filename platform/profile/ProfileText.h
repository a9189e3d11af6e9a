#pragma once

// The profile file's text, in the toolkit's INI settings form so that files
// written by earlier versions of the program read as they always did: one
// "[group]" line a section, then "name=value" lines, groups and names sorted,
// top-level names under "[General]". Names are escaped as the toolkit escapes
// them ("%20" for a space, "\" for a sub-key's "/"), except that a group's
// header keeps its inner spaces ("[Recent File List]"), as a user editing the
// file expects; both spellings read the same.
//
// Values the program never set are kept exactly as they were written in the
// file (the toolkit's forms for lists, points, serialised variants and so on
// pass through untouched); only the values the program writes are encoded
// here.

#include <map>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class ProfileText {
public:
    // Whatever the bytes hold: what cannot be read as an entry is dropped.
    static ProfileText Parse(QByteArrayView bytes);
    QByteArray Serialize() const;

    // Keys are "group/name" (a group with sub-keys: "group/sub/name"), or a
    // bare name at the top level. Values are in their encoded form.
    const QByteArray* Find(const QString& key) const;
    void Set(const QString& key, QByteArray encodedValue);
    // Removes the key itself and every key below it.
    void Remove(const QString& key);

private:
    std::map<QString, QByteArray> m_values{};
};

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
