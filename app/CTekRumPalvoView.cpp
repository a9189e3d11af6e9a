#include "app/CTekRumPalvoView.h"

#include "app/ProgramRace.h"
#include "platform/CDC.h"
#include "platform/Clock.h"
#include "race/Race.h"
#include "scene/IdleScene.h"
#include "scene/RaceFrame.h"
#include "scene/ResultBoard.h"
#include "scene/ScenePictures.h"

IMPLEMENT_DYNCREATE(CTekRumPalvoView, CView)

BEGIN_MESSAGE_MAP(CTekRumPalvoView, CView)
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CTekRumPalvoView::CTekRumPalvoView() = default;
CTekRumPalvoView::~CTekRumPalvoView() = default;

BOOL CTekRumPalvoView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }

void CTekRumPalvoView::OnDraw(CDC* pDC) { DrawIdleScene(*pDC); }

void CTekRumPalvoView::OnLButtonDown(UINT nFlags, CPoint point)
{
    const auto seed = static_cast<std::uint32_t>(AfxCurrentTime());
    if (StartClick(TheRaceState(), TheRaceRandom(), point.x, point.y, seed))
        SetTimer(RaceTimerId, RaceTickMilliseconds);
    CView::OnLButtonDown(nFlags, point);
}

void CTekRumPalvoView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == RaceTimerId) {
        CDC* pDC = GetDC();
        RaceState& race = TheRaceState();
        const bool over = Tick(race, TheRaceRandom());
        ScenePictures pictures(*pDC);
        DrawRaceFrame(*pDC, pictures, race);
        if (over) {
            KillTimer(RaceTimerId);
            DrawResultBoard(*pDC, race);
        }
        // The window's context goes first; the pictures and the memory
        // context follow when this block ends.
        ReleaseDC(pDC);
    }
    CView::OnTimer(nIDEvent);
}
