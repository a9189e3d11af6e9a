#pragma once

#include "platform/CWinApp.h"

// The application: start-up in the program's order, and the About, New and
// Open commands.
class CTekRumPalvoApp : public CWinApp {
public:
    CTekRumPalvoApp();
    ~CTekRumPalvoApp() override;
    BOOL InitInstance() override;

protected:
    void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};
