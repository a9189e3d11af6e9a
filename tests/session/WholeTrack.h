#pragma once

// The check that the view shows the whole track, whatever the window around
// it looks like.

#include <QImage>

#include <string>

// The parts of the track that a window too small for it loses first: the
// bottom kerb rows, the right edge, lane 6's car and name; then the rest of
// the idle scene. where names the case in the failures.
void ExpectWholeTrack(const QImage& view, const std::string& where);
