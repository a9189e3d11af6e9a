#pragma once

#include "platform/CWinApp.h"

class CTekRumPalvoApp : public CWinApp {
public:
    CTekRumPalvoApp();
    ~CTekRumPalvoApp() override;
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
