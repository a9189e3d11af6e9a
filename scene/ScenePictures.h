#pragma once

// The drawing objects of one paint or one tick: the seven pictures, loaded in
// id order, and a memory context to copy them from, compatible with the
// context they are drawn on. They are released in reverse order of creation:
// the memory context first, with the last car still selected in it (the
// bitmap it started with is never put back), then the pictures, 136 first and
// 130 last.

#include <array>

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "race/RaceState.h"

class ScenePictures {
public:
    explicit ScenePictures(CDC& compatibleDC);
    ScenePictures(const ScenePictures&) = delete;
    ScenePictures& operator=(const ScenePictures&) = delete;

    // Opaque copy of the whole track to the origin of target.
    void CopyTrack(CDC& target);
    // Opaque copy of racer k's car with its left edge at x.
    void CopyCar(CDC& target, int racer, int x);

private:
    void CopyPicture(CDC& target, std::size_t index, CPoint to, int size_x, int size_y);

    // Declared before the memory context, so that they are destroyed after it.
    std::array<CBitmap, 1 + RacerCount> m_pictures{};
    CDC m_memoryDC{};
};
