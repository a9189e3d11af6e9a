#pragma once

// Reading the result board back from the view: whether it is there, and in
// which order it lists the racers.

#include <QImage>
#include <QPoint>

#include <array>
#include <optional>

// The middle of racer k's car at the start, where a click picks it.
QPoint StartCarMiddle(int racer);
// The fortune, in either column, is drawn last of the board.
bool FortuneShown(const QImage& view);
// Racer k's place at [k - 1], read from the board's rows: each row must hold
// exactly one racer's name, the chosen one in red, the others in black.
// Nothing when a row holds anything else.
std::optional<std::array<int, 6>> ReadPlaces(const QImage& view, int chosen);
