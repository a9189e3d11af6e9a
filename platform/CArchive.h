#pragma once

#include <cstdio>

#include "platform/WinTypes.h"

// The stream a document is stored to or loaded from. This program's document
// has nothing to store, so the archive only tells the direction.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(std::FILE* file, Mode mode) : m_file(file), m_mode(mode) {}

    BOOL IsStoring() const { return m_mode == store ? TRUE : FALSE; }
    BOOL IsLoading() const { return m_mode == load ? TRUE : FALSE; }
    std::FILE* GetFile() const { return m_file; }

private:
    std::FILE* m_file = nullptr;
    Mode m_mode = store;
};
