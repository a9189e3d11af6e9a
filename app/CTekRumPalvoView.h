#pragma once

#include "platform/CView.h"

struct ViewReading;

// The window in which everything happens: a left click or one of the keys 1
// to 6 starts the race, each tick of the race timer moves it and draws it, and
// a repaint draws the waiting picture. What it shows is also told to
// assistive technology.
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
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    // A start click at point, with the clock's seconds as seed.
    void StartRaceAt(CPoint point);
    void Tell(const ViewReading& reading);
};
