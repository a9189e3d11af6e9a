/*
 * Paints the waiting picture from back to front: the opaque track first, then the cars on it, then
 * the texts.
 */
#include "scene/IdleScene.h"

#include "platform/Translation.h"
#include "race/Roster.h"
#include "scene/Layout.h"
#include "scene/SceneText.h"
#include "scene/ScenePictures.h"
#include "scene/TextColours.h"

void DrawIdleScene(CDC& dc)
{
    // Lives for this one paint only.
    ScenePictures pictures(dc);
    pictures.CopyTrack(dc);
    for (int k = 1; k <= RacerCount; ++k)
        pictures.CopyCar(dc, k, SceneLayout::IdleCarLeft);

    dc.SetTextColor(TextBlack);
    // Holds for the names below too; opaque text would fill its background over the track.
    dc.SetBkMode(TRANSPARENT);
    DrawTextAt(dc, SceneLayout::PromptOrigin, TranslateText(PromptText));

    dc.SetTextColor(TextRed);
    for (int k = 1; k <= RacerCount; ++k)
        DrawTextAt(dc, SceneLayout::IdleNameOrigin(k),
                   TranslateText(RacerRoster[static_cast<std::size_t>(k - 1)]));
}
