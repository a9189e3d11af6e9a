#pragma once

#include "platform/CFrameWnd.h"

// The one top-level window: fixed at 800 x 230 (larger only where the
// decorations would hide part of the track), the view in its client area, and
// the Help command.
class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
protected:
    CMainFrame();

public:
    ~CMainFrame() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    static constexpr int FrameWidth = 800;
    static constexpr int FrameHeight = 230;

protected:
    void OnHelpPage();
    LRESULT OnHelpPageFailed(WPARAM wParam, LPARAM lParam);

private:
    static void ShowHelpPageFailure(INT_PTR failure);
    static void ShowHelpPageMissing();
    static void ShowHelpPageUnopened();

protected:

    DECLARE_MESSAGE_MAP()
};
