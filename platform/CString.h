#pragma once

// The framework's string class, as far as the program uses it: a string of
// CP932 bytes. No toolkit header may be included here: app/ includes this.

#include <string>
#include <string_view>

#include "platform/WinTypes.h"

class CString {
public:
    CString() = default;
    // A null pointer gives the empty string.
    CString(const char* text);
    CString(std::string_view text);

    int GetLength() const;
    BOOL IsEmpty() const;
    void Empty();

    // Valid until the string is next changed or destroyed.
    operator LPCSTR() const;

    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    // The string table's text of nID, as CP932. FALSE, and the string emptied,
    // when the table has no such id.
    BOOL LoadString(UINT nID);

    friend bool operator==(const CString& a, const CString& b);
    friend bool operator==(const CString& a, const char* b);

private:
    std::string m_bytes = {};
};
