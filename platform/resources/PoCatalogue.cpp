/*
 * Reads a gettext file line by line into a table of translations. One Entry is filled as its
 * keyword lines and their continuation lines arrive, and Finish moves it into the table once
 * something shows that the next entry has begun. ParsePoCatalogue tracks two things for this:
 * which string a bare quoted line extends, and whether the current entry has reached its
 * translation. Lines it cannot use are passed over without an error.
 */
#include "platform/resources/PoCatalogue.h"

namespace {

// The string of one quoted line, "..." with escapes; false when the line holds
// none.
bool QuotedString(std::string_view line, std::string& out)
{
    // The outermost quotes delimit the string, so escaped ones inside need no special search. A
    // single quote gives close == open and is refused.
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (open == std::string_view::npos || close <= open)
        return false;
    const std::string_view inside = line.substr(open + 1, close - open - 1);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        if (c != '\\' || i + 1 == inside.size()) {
            // Appends and never clears, which is how continuation lines join up. A backslash with
            // nothing after it is kept.
            out += c;
            continue;
        }
        switch (const char e = inside[++i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        default: out += e; break;  // \" \\ and any other character as itself
        }
    }
    return true;
}

// Stripping '\r' as well lets files with CRLF line ends read the same.
std::string_view Trimmed(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// The character after the word is checked so that "msgid" does not match "msgid_plural", nor
// "msgstr" match "msgstr[0]".
bool StartsWith(std::string_view line, std::string_view word)
{
    return line.substr(0, word.size()) == word &&
           (line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t' ||
            line[word.size()] == '"');
}

struct Entry {
    std::string context;
    std::string source;
    std::string translation;
    // Kept apart from the string, as an empty context still puts the 0x04 byte into the key.
    bool hasContext = false;
    bool fuzzy = false;
    bool started = false;
};

// Stores the entry if it is usable and resets it either way, so that no flag or text leaks into
// the next one. Of two entries with the same key the later wins.
void Finish(Entry& entry, PoCatalogue& catalogue)
{
    if (entry.started && !entry.source.empty() && !entry.translation.empty() && !entry.fuzzy) {
        std::string key = entry.hasContext ? entry.context + '\x04' + entry.source : entry.source;
        catalogue.insert_or_assign(std::move(key), std::move(entry.translation));
    }
    entry = Entry{};
}

}  // namespace

PoCatalogue ParsePoCatalogue(std::string_view text)
{
    PoCatalogue catalogue;
    Entry entry;
    // Where a continuation line ("..." alone) goes; null after a plural form
    // or anything this reader does not keep.
    std::string* continued = nullptr;
    bool afterTranslation = false;

    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        if (line.empty())
            continue;
        // Obsolete entries ("#~ msgid ...") also start with '#', so they end here unread.
        if (line[0] == '#') {
            // A comment after a translation belongs to the next entry.
            if (afterTranslation) {
                // Has to happen before the fuzzy test below, or the next entry's flag would
                // discard this finished one.
                Finish(entry, catalogue);
                afterTranslation = false;
                continued = nullptr;
            }
            if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos)
                entry.fuzzy = true;
            continue;
        }
        if (line[0] == '"') {
            if (continued)
                QuotedString(line, *continued);
            continue;
        }
        // Both keywords can open an entry. A msgid that follows its msgctxt does not end it,
        // because no translation has been seen yet.
        const bool startsEntry = StartsWith(line, "msgctxt") || StartsWith(line, "msgid");
        if (startsEntry && afterTranslation) {
            Finish(entry, catalogue);
            afterTranslation = false;
        }
        continued = nullptr;
        if (StartsWith(line, "msgctxt")) {
            entry.started = true;
            entry.hasContext = true;
            continued = &entry.context;
        } else if (StartsWith(line, "msgid")) {
            entry.started = true;
            continued = &entry.source;
        } else if (StartsWith(line, "msgstr")) {
            continued = &entry.translation;
            afterTranslation = true;
        } else {
            // msgid_plural, msgstr[n]: plural forms, which the program's texts
            // do not use; the entry still ends at the next one.
            afterTranslation = afterTranslation || line.substr(0, 7) == "msgstr[";
            continue;
        }
        const std::size_t value = line.find_first_of(" \t\"");
        if (value != std::string_view::npos)
            QuotedString(line.substr(value), *continued);
    }
    // The last entry has no successor to finish it.
    if (afterTranslation)
        Finish(entry, catalogue);
    return catalogue;
}
