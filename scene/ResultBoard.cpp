// Written in UTF-8; the build stores the heading as CP932 bytes.
#include "scene/ResultBoard.h"

#include "platform/Translation.h"
#include "race/ResultSelection.h"
#include "race/Roster.h"
#include "scene/Layout.h"
#include "scene/SceneText.h"
#include "scene/TextColours.h"

const std::string_view ResultHeading = "ＲＥＳＵＬＴ";

// Needs a place from 1 to 6 for each racer, since no row is skipped here.
void DrawResultBoard(CDC& windowDC, const RaceState& race, std::string_view noChoiceLine)
{
    const ResultSelection result = SelectResult(race);

    windowDC.SetBkMode(TRANSPARENT);
    windowDC.SetTextColor(TextRed);
    DrawTextAt(windowDC, SceneLayout::ResultHeadingOrigin, TranslateText(ResultHeading));

    for (const ResultSelection::Row& row : result.rows) {
        windowDC.SetTextColor(row.highlighted ? TextRed : TextBlack);
        // Rows come in racer order, so the place alone sets the height: place 3 draws at y = 26 +
        // 16 * 3 = 74.
        DrawTextAt(windowDC, SceneLayout::BoardRowOrigin(row.place),
                   TranslateText(RacerRoster[static_cast<std::size_t>(row.racer - 1)]));
    }

    // noChoiceLine is drawn as passed, untranslated, and starts at x 200, because an empty fortune
    // never selects the left column at x 30.
    windowDC.SetTextColor(TextDarkRed);
    DrawTextAt(windowDC, SceneLayout::FortuneOrigin(result.fortuneInLeftColumn),
               result.fortune.empty() ? noChoiceLine : TranslateText(result.fortune));
}
