#pragma once

// A readable test name for a table's case from its description:
// "LANGUAGE under the C locale" -> LANGUAGEUnderTheCLocale.

#include <cctype>
#include <string>
#include <string_view>

inline std::string CaseName(std::string_view what)
{
    std::string name;
    bool wordStart = true;
    for (const char c : what) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}
