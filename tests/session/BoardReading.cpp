/*
 * Reads the board by comparing areas of the view with freshly drawn pictures of what should be
 * there.
 */
#include "BoardReading.h"

#include "ExpectedView.h"

using namespace ExpectedView;

QPoint StartCarMiddle(int racer) { return CarSquare(racer, 0).center(); }

bool FortuneShown(const QImage& view)
{
    return InkOver(view, Track(), QRect(0, 142, TrackWidth, 16)).colours.count(DarkRed) > 0;
}

std::optional<std::array<int, 6>> ReadPlaces(const QImage& view, int chosen)
{
    std::array<int, 6> placeOf{};
    for (int place = 1; place <= 6; ++place) {
        const QRect row = BoardRowArea(place);
        int found = 0;
        for (int k = 1; k <= 6; ++k) {
            const QImage named =
                TrackWithText(RacerName(k), row.x(), row.y(), k == chosen ? Red : Black);
            if (DifferingPixels(view, named, row) == 0) {
                // Two names fitting one row, or one racer fitting two rows, give no reading.
                if (found || placeOf.at(static_cast<std::size_t>(k - 1)))
                    return std::nullopt;
                found = k;
            }
        }
        if (!found)
            return std::nullopt;
        // Racer 4 in row 2 sets placeOf[3] to 2; zero marks a racer not yet placed.
        placeOf.at(static_cast<std::size_t>(found - 1)) = place;
    }
    return placeOf;
}
