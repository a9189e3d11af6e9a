#include "scene/ScenePictures.h"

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
    CopyPicture(target, CarPictureId(racer) - IDB_TRACK, SceneLayout::CarOrigin(racer, x),
                SceneLayout::CarSize, SceneLayout::CarSize);
}
