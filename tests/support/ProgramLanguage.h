#pragma once

// The program's texts in one language for as long as this lives, the language
// it read before restored after.

#include "platform/TextLanguage.h"

class ProgramLanguageFor {
public:
    explicit ProgramLanguageFor(TextLanguage language) : m_before(ProgramTextLanguage())
    {
        SetProgramTextLanguage(language);
    }
    ~ProgramLanguageFor() { SetProgramTextLanguage(m_before); }
    ProgramLanguageFor(const ProgramLanguageFor&) = delete;
    ProgramLanguageFor& operator=(const ProgramLanguageFor&) = delete;

private:
    TextLanguage m_before;
};
