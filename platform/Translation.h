#pragma once

// The program's own texts in the language the user reads (TextLanguage.h).

#include <string_view>

// The translation of one of the program's Japanese texts, given and returned
// as CP932 bytes: the text itself when the user reads Japanese or when the
// translation has no entry for it. English texts are ASCII, the same bytes in
// CP932. The returned view stays valid as long as the program runs.
std::string_view TranslateText(std::string_view cp932);
