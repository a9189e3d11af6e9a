#pragma once

#include "platform/CDialog.h"
#include "res/resource.h"

// The About box: icon, name and version, a year line and OK. It exchanges
// nothing with its controls.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    enum { IDD = IDD_ABOUTBOX };

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
