#pragma once

#include "platform/WinTypes.h"

// The answer to an update query: whether a command is enabled right now.
class CCmdUI {
public:
    explicit CCmdUI(UINT nID) : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE)
    {
        m_enabled = bOn != FALSE;
        m_enableChanged = true;
    }

    UINT m_nID = 0;
    bool m_enabled = true;
    bool m_enableChanged = false;
};
