#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QRect>

#include "platform/Translation.h"
#include "race/Roster.h"
#include "scene/Layout.h"
#include "scene/ResultBoard.h"
#include "tests/support/ProgramLanguage.h"

namespace {

// The program's font gives each byte an 8 x 16 cell.
QRect Cells(CPoint at, std::string_view text)
{
    return QRect(at.x, at.y, 8 * static_cast<int>(text.size()), 16);
}

struct Placed {
    std::string what;
    QRect cells;
};

// The track picture's finish band starts here; the texts end before it, as
// the Japanese ones do.
constexpr int FinishBandLeft = 750;

void ExpectApartAndOnTheTrack(const std::vector<Placed>& texts)
{
    const QRect track(0, 0, FinishBandLeft, SceneLayout::TrackHeight);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(track.contains(texts[i].cells)) << texts[i].what << " runs into the finish band";
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].cells.intersects(texts[j].cells))
                << texts[i].what << " runs over " << texts[j].what;
    }
}

}  // namespace

// Guards the English wording against the layout it shares with the Japanese:
// a name long enough to run into the prompt (racer 4's sits on its rows), a
// prompt or a fortune that runs into the finish band.
TEST(EnglishLayout, IdleTextsStayApartBesideTheirCarsAndOnTheTrack)
{
    ProgramLanguageFor english(TextLanguage::English);
    std::vector<Placed> texts = {
        {"the prompt", Cells(SceneLayout::PromptOrigin, TranslateText(PromptText))}};
    for (int k = 1; k <= RacerCount; ++k) {
        const std::string_view name = TranslateText(RacerRoster[static_cast<std::size_t>(k - 1)]);
        texts.push_back({"racer " + std::to_string(k) + "'s name",
                         Cells(SceneLayout::IdleNameOrigin(k), name)});
        const CPoint car = SceneLayout::CarOrigin(k, SceneLayout::IdleCarLeft);
        texts.push_back({"racer " + std::to_string(k) + "'s car",
                         QRect(car.x, car.y, SceneLayout::CarSize, SceneLayout::CarSize)});
    }
    ExpectApartAndOnTheTrack(texts);
}

// Every place a name can take on the board with every fortune, the sixth in
// its own column, and the line of a race without a chosen car.
TEST(EnglishLayout, BoardTextsStayApartForEveryPlaceAndFortune)
{
    ProgramLanguageFor english(TextLanguage::English);
    for (int fortunePlace = 0; fortunePlace <= RacerCount; ++fortunePlace) {
        const std::string_view fortune =
            fortunePlace == 0 ? std::string_view("Result: none  No car chosen  Click a car or press 1 to 6 to choose")
                              : TranslateText(FortuneForPlace(fortunePlace));
        const bool left = fortunePlace != 0 && IsSixthPlaceFortune(FortuneForPlace(fortunePlace));
        for (int racer = 1; racer <= RacerCount; ++racer) {
            std::vector<Placed> texts = {
                {"the heading", Cells(SceneLayout::ResultHeadingOrigin, TranslateText(ResultHeading))},
                {"fortune " + std::to_string(fortunePlace), Cells(SceneLayout::FortuneOrigin(left), fortune)}};
            const std::string_view name = TranslateText(RacerRoster[static_cast<std::size_t>(racer - 1)]);
            for (int place = 1; place <= RacerCount; ++place)
                texts.push_back({"racer " + std::to_string(racer) + " in place " + std::to_string(place),
                                 Cells(SceneLayout::BoardRowOrigin(place), name)});
            ExpectApartAndOnTheTrack(texts);
        }
    }
}
