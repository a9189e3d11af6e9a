#pragma once

// A translator's gettext file (.po) read into a table. Platform-internal.

#include <string>
#include <string_view>
#include <unordered_map>

// Source text -> translation, both in UTF-8, with the file's escapes (\n, \t,
// \", \\) undone. Left out, as msgfmt leaves them out: the header (the entry
// with an empty source text), entries without a translation, entries marked
// fuzzy, and obsolete entries (#~). An entry with a context (msgctxt) is keyed
// by context, the byte 0x04 and the source text, as gettext keys it.
using PoCatalogue = std::unordered_map<std::string, std::string>;

PoCatalogue ParsePoCatalogue(std::string_view text);
