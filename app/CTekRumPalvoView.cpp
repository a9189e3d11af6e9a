#include "app/CTekRumPalvoView.h"

#include <string>

#include "app/ProgramRace.h"
#include "platform/CDC.h"
#include "platform/Clock.h"
#include "platform/ResourceLookup.h"
#include "race/Race.h"
#include "res/resource.h"
#include "scene/IdleScene.h"
#include "scene/RaceFrame.h"
#include "scene/ResultBoard.h"
#include "scene/ScenePictures.h"
#include "scene/ViewReading.h"

IMPLEMENT_DYNCREATE(CTekRumPalvoView, CView)

BEGIN_MESSAGE_MAP(CTekRumPalvoView, CView)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_CHAR()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// The key k stands for a click in the middle of lane k's start square.
CPoint LaneMiddle(int racer)
{
    using namespace RaceRules;
    return CPoint(StartStripRight / 2,
                  (LaneClickTop + LaneClickBottom) / 2 + LanePitch * (racer - 1));
}

// The racer a typed character chooses: '1' to '6', from the top row or the
// keypad alike; 0 for every other character.
int RacerForCharacter(UINT nChar)
{
    return nChar >= '1' && nChar <= '6' ? static_cast<int>(nChar - '0') : 0;
}

}  // namespace

CTekRumPalvoView::CTekRumPalvoView() = default;
CTekRumPalvoView::~CTekRumPalvoView() = default;

BOOL CTekRumPalvoView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }

void CTekRumPalvoView::OnDraw(CDC* pDC) { DrawIdleScene(*pDC); }

int CTekRumPalvoView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    std::string keys;
    LoadResourceString(IDS_KEYS_CHOOSE_CAR, keys);
    Tell(ReadIdleScene(keys));
    return 0;
}

void CTekRumPalvoView::OnLButtonDown(UINT nFlags, CPoint point)
{
    StartRaceAt(point);
    CView::OnLButtonDown(nFlags, point);
}

void CTekRumPalvoView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A held key is one press: its repeats would restart the race over and
    // over, which no click can do.
    const int racer = RacerForCharacter(nChar);
    if (racer != 0 && !(nFlags & KF_REPEAT))
        StartRaceAt(LaneMiddle(racer));
    CView::OnChar(nChar, nRepCnt, nFlags);
}

void CTekRumPalvoView::StartRaceAt(CPoint point)
{
    const auto seed = static_cast<std::uint32_t>(AfxCurrentTime());
    if (StartClick(TheRaceState(), TheRaceRandom(), point.x, point.y, seed)) {
        SetTimer(RaceTimerId, RaceTickMilliseconds);
        Tell(ReadRace(TheRaceState()));
    }
}

void CTekRumPalvoView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == RaceTimerId) {
        CDC* pDC = GetDC();
        RaceState& race = TheRaceState();
        const bool over = Tick(race, TheRaceRandom());
        ScenePictures pictures(*pDC);
        DrawRaceFrame(*pDC, pictures, race);
        // What the board says in the fortune's place when no car was chosen.
        std::string noChoice;
        if (over) {
            KillTimer(RaceTimerId);
            LoadResourceString(IDS_NO_CAR_CHOSEN, noChoice);
            DrawResultBoard(*pDC, race, noChoice);
        }
        // The window's context goes first; the pictures and the memory
        // context follow when this block ends.
        ReleaseDC(pDC);
        // Told once the board is on the screen, so that a screen reader
        // speaks what the user sees.
        if (over)
            Tell(ReadResultBoard(race, noChoice, LoadBoardWords()));
    }
    CView::OnTimer(nIDEvent);
}

void CTekRumPalvoView::Tell(const ViewReading& reading)
{
    // The description last: its change is what a screen reader announces.
    SetAccessibleBusy(reading.busy ? TRUE : FALSE);
    SetWindowText(reading.name.c_str());
    SetAccessibleDescription(reading.description.c_str());
}
