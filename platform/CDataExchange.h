#pragma once

#include "platform/WinTypes.h"

class CWnd;

// The direction of a dialog's data exchange: from the controls into the
// dialog's members (saving and validating) or back into the controls.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }

    BOOL m_bSaveAndValidate = FALSE;
    CWnd* m_pDlgWnd = nullptr;
};
