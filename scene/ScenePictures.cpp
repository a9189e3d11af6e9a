#include "scene/ScenePictures.h"

#include <algorithm>

#include "scene/Layout.h"
#include "scene/PictureIds.h"

ScenePictures::ScenePictures(CDC& compatibleDC)
{
    for (std::size_t i = 0; i < m_pictures.size(); ++i)
        m_pictures[i].LoadBitmap(IDB_TRACK + static_cast<UINT>(i));
    m_memoryDC.CreateCompatibleDC(&compatibleDC);
}

void ScenePictures::CopyPicture(CDC& target, std::size_t index, CPoint to, int size_x,
                                int size_y)
{
    m_memoryDC.SelectObject(&m_pictures[index]);
    target.BitBlt(to.x, to.y, size_x, size_y, &m_memoryDC, 0, 0, SRCCOPY);
}

void ScenePictures::CopyTrack(CDC& target)
{
    CopyPicture(target, 0, SceneLayout::TrackOrigin, SceneLayout::TrackWidth,
                SceneLayout::TrackHeight);
}

void ScenePictures::CopyCar(CDC& target, int racer, int x)
{
    // A car is seen on the track only: the view the program was laid out for
    // ended at the track's right edge, so the window cut off a car crossing
    // the finish. Where the view is wider, nothing is drawn beside the track,
    // where the next frame's track would not cover it.
    const int width = std::min(SceneLayout::CarSize, SceneLayout::TrackWidth - x);
    if (width <= 0)
        return;
    CopyPicture(target, CarPictureId(racer) - IDB_TRACK, SceneLayout::CarOrigin(racer, x), width,
                SceneLayout::CarSize);
}
