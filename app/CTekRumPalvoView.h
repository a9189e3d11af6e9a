#pragma once

#include "platform/CView.h"

// The window in which everything happens: a left click starts the race, each
// tick of the race timer moves it and draws it, and a repaint draws the
// waiting picture.
class CTekRumPalvoView : public CView {
    DECLARE_DYNCREATE(CTekRumPalvoView)
protected:
    CTekRumPalvoView();

public:
    ~CTekRumPalvoView() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;

    static constexpr UINT_PTR RaceTimerId = 1;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()
};
