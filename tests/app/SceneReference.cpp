/*
 * Draws expected pictures by running the scene code on a copy of a base image through a SurfaceDC,
 * for tests to compare with what the view shows. Each drawing helper attaches the copy, draws, and
 * detaches before returning it, so the base stays unchanged.
 */
#include "SceneReference.h"

#include <string>

#include "platform/CDC.h"
#include "platform/ResourceLookup.h"
#include "platform/drawing/SurfaceDC.h"
#include "race/RaceState.h"
#include "res/resource.h"
#include "scene/IdleScene.h"
#include "scene/RaceFrame.h"
#include "scene/ResultBoard.h"
#include "scene/ScenePictures.h"

QImage WithIdleScene(const QImage& base)
{
    QImage image = base.copy();
    SurfaceDC dc;
    dc.AttachSurface(&image, nullptr);
    DrawIdleScene(dc);
    dc.DetachSurface();
    return image;
}

QImage WithRaceFrame(const QImage& base, const RaceState& race)
{
    QImage image = base.copy();
    SurfaceDC dc;
    dc.AttachSurface(&image, nullptr);
    {
        // The inner scope destroys pictures, which was built on dc, while the image is still
        // attached to it.
        ScenePictures pictures(dc);
        DrawRaceFrame(dc, pictures, race);
    }
    dc.DetachSurface();
    return image;
}

QImage WithResultBoard(const QImage& base, const RaceState& race)
{
    QImage image = base.copy();
    SurfaceDC dc;
    dc.AttachSurface(&image, nullptr);
    std::string noChoice;
    LoadResourceString(IDS_NO_CAR_CHOSEN, noChoice);
    DrawResultBoard(dc, race, noChoice);
    dc.DetachSurface();
    return image;
}

std::array<float, 6> Positions(const RaceState& race)
{
    std::array<float, 6> p{};
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = race.racers[i].position;
    return p;
}
