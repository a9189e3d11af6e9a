#include "scene/IdleScene.h"

#include "race/Roster.h"
#include "scene/Layout.h"
#include "scene/SceneText.h"
#include "scene/ScenePictures.h"
#include "scene/TextColours.h"

void DrawIdleScene(CDC* pDC)
{
    ScenePictures pictures(pDC);
    pictures.CopyTrack(*pDC);
    for (int k = 1; k <= RacerCount; ++k)
        pictures.CopyCar(*pDC, k, SceneLayout::IdleCarLeft);

    pDC->SetTextColor(TextBlack);
    pDC->SetBkMode(TRANSPARENT);
    DrawTextAt(*pDC, SceneLayout::PromptOrigin, PromptText);

    pDC->SetTextColor(TextRed);
    for (int k = 1; k <= RacerCount; ++k)
        DrawTextAt(*pDC, SceneLayout::IdleNameOrigin(k),
                   RacerRoster[static_cast<std::size_t>(k - 1)]);
}
