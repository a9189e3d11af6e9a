/*
 * Wraps a byte string whose text pointers may be null: construction, appending and comparison all
 * take null as empty text.
 */
#include "platform/CString.h"

#include "platform/Resources.h"

CString::CString(const char* text) : m_bytes(text ? text : "") {}

CString::CString(std::string_view text) : m_bytes(text) {}

int CString::GetLength() const
{
    // Counts bytes, not characters: a double-byte CP932 character adds 2.
    return static_cast<int>(m_bytes.size());
}

BOOL CString::IsEmpty() const
{
    return m_bytes.empty() ? TRUE : FALSE;
}

void CString::Empty()
{
    m_bytes.clear();
}

CString::operator LPCSTR() const
{
    return m_bytes.c_str();
}

CString& CString::operator+=(const CString& text)
{
    m_bytes += text.m_bytes;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (text)
        m_bytes += text;
    return *this;
}

CString& CString::operator+=(char ch)
{
    // Appends one byte, so a double-byte character takes two calls, lead byte first.
    m_bytes += ch;
    return *this;
}

BOOL CString::LoadString(UINT nID)
{
    return LoadResourceString(nID, m_bytes) ? TRUE : FALSE;
}

bool operator==(const CString& a, const CString& b)
{
    return a.m_bytes == b.m_bytes;
}

bool operator==(const CString& a, const char* b)
{
    // Null equals an empty string here.
    return a.m_bytes == (b ? b : "");
}
