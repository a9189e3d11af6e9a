#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QExposeEvent>
#include <QTest>
#include <QTimerEvent>
#include <QWindow>

#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "SceneReference.h"
#include "ViewFixture.h"
#include "app/CMainFrame.h"
#include "app/CTekRumPalvoView.h"
#include "platform/FrameworkIds.h"
#include "platform/WinTypes.h"
#include "tests/support/WindowProbe.h"
#include "race/Race.h"

namespace {

// Holds back the race timer's own ticks while closed, so that the sequence
// decides when each tick comes; the ticks it delivers take the timer's own
// path into the view. Opened, it lets the timer run and counts its ticks.
class TickGate : public QObject {
public:
    TickGate(QWidget* view, const AppHarness& h) : m_view(view), m_h(h)
    {
        m_view->installEventFilter(this);
    }
    ~TickGate() override { m_view->removeEventFilter(this); }

    void Deliver()
    {
        m_delivering = true;
        QTimerEvent tick(m_h.ViewTimer(1));
        QCoreApplication::sendEvent(m_view, &tick);
        m_delivering = false;
    }
    void Open() { m_open = true; }
    int Passed() const { return m_passed; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Timer || m_delivering)
            return false;
        if (!m_open)
            return true;
        ++m_passed;
        return false;
    }

private:
    QWidget* m_view;
    const AppHarness& m_h;
    bool m_delivering = false;
    bool m_open = false;
    int m_passed = 0;
};

// What the view should hold after each step, from the race's own rules:
// the record, whether the timer runs, and the picture on the surface.
struct Expected {
    RaceState race;
    RaceRandom random;
    bool timer = false;
    QImage surface;
};

// The steps' own choices: a seed replays the same steps, whatever the clock.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : m_rng(seed) {}
    int Below(int n) { return static_cast<int>(m_rng() % static_cast<std::uint32_t>(n)); }
    template <std::size_t N>
    int OneOf(const int (&values)[N])
    {
        return values[Below(static_cast<int>(N))];
    }

private:
    std::mt19937 m_rng;
};

// The strip's edges and every lane's boundary rows, with their neighbours.
const int EdgeColumns[] = {-2, -1, 0, 1, 12, 23, 24, 25, 26};
const int EdgeRows[] = {-2, -1, 0, 9,   10,  11,  12,  37,  38,  39,  64,  65,  66,
                        91, 92, 93, 118, 119, 120, 145, 146, 147, 168, 169, 170, 171};

std::string Describe(const RaceState& r)
{
    std::ostringstream out;
    out << "finished " << r.finishedCount << " chosen " << r.chosenRacer << " racers";
    for (const RacerState& s : r.racers)
        out << " (" << s.position << " " << s.speed << " " << s.settled << " " << s.place << ")";
    return out.str();
}

bool Same(const RaceState& a, const RaceState& b) { return Describe(a) == Describe(b); }

// The rules' invariants of a race record, whatever brought it there.
::testing::AssertionResult KeepsTheInvariants(const RaceState& r)
{
    if (r.chosenRacer < 0 || r.chosenRacer > RacerCount)
        return ::testing::AssertionFailure() << "chosen racer out of range";
    std::set<int> places;
    int finished = 0;
    for (const RacerState& s : r.racers) {
        if (s.place != 0) {
            ++finished;
            places.insert(s.place);
            if (s.settled != 1 || s.speed != 0 || s.position != RaceRules::ParkingPosition)
                return ::testing::AssertionFailure() << "a finished racer is not parked";
        } else if (s.settled == 0) {
            if (s.position > RaceRules::SettleLine || s.speed < 0 || s.speed > 10)
                return ::testing::AssertionFailure() << "an unsettled racer past the line";
        } else if (s.position <= RaceRules::SettleLine || s.position > RaceRules::FinishLine ||
                   s.speed != RaceRules::SettledSpeed) {
            return ::testing::AssertionFailure() << "a settled racer off its stretch";
        }
    }
    if (finished != r.finishedCount || static_cast<int>(places.size()) != finished ||
        (finished > 0 && (*places.begin() != 1 || *places.rbegin() != finished)))
        return ::testing::AssertionFailure() << "places are not 1 to finishedCount";
    return ::testing::AssertionSuccess();
}

class ViewProperty : public ViewFixture, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        m_client = QRect(QPoint(0, 0), H().Surface().size());
        m_background = WindowProbe(H().View()).BackgroundColor().rgb();
    }

    // One sequence of steps; false (with a failure recorded) at the first
    // step after which the view is not what the rules say.
    bool Run(std::uint32_t seed, int steps)
    {
        Sequence pick(seed);
        TickGate gate(H().ViewWidget(), H());
        Expected want;
        want.surface = H().Surface().copy();
        for (int step = 0; step < steps; ++step) {
            std::string what;
            if (!Step(pick, gate, want, what)) {
                ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << what;
                return false;
            }
        }
        // The race that is left is run to its end, the last stretch by the
        // timer itself.
        while (want.timer && !AllPast(want.race, 650.0f)) {
            std::string what;
            if (!TickOnce(gate, want, what)) {
                ADD_FAILURE() << "seed " << seed << ", final ticks: " << what;
                return false;
            }
        }
        if (!want.timer)
            return true;
        gate.Open();
        if (!AppHarness::WaitFor([this] { return RaceOver(); }, 10000)) {
            ADD_FAILURE() << "seed " << seed << ": the race did not end on its timer";
            return false;
        }
        int ticks = 0;
        for (bool over = false; !over; ++ticks) {
            over = Tick(want.race, want.random);
            want.surface = WithRaceFrame(want.surface, want.race);
            if (over)
                want.surface = WithResultBoard(want.surface, want.race);
        }
        want.timer = false;
        EXPECT_EQ(gate.Passed(), ticks) << "seed " << seed << ": ticks of the timer";
        std::string what;
        if (!Matches(want, what)) {
            ADD_FAILURE() << "seed " << seed << ", after the timer's ticks: " << what;
            return false;
        }
        return true;
    }

private:
    bool Step(Sequence& pick, TickGate& gate, Expected& want, std::string& what)
    {
        const int kind = pick.Below(100);
        if (kind < 55) {
            const int ticks = 1 + pick.Below(30);
            what = std::to_string(ticks) + " ticks";
            for (int i = 0; i < ticks && want.timer; ++i)
                if (!TickOnce(gate, want, what))
                    return false;
            return true;
        }
        if (kind < 80) {
            const QPoint p = PickPoint(pick);
            m_seconds = pick.Below(1 << 30);
            const bool twice = kind >= 74;
            what = std::string(twice ? "double click" : "click") + " at " +
                   std::to_string(p.x()) + "," + std::to_string(p.y());
            if (twice)
                QTest::mouseDClick(H().TopWindow(), Qt::LeftButton, Qt::NoModifier,
                                   H().ViewPointInWindow(p.x(), p.y()));
            else
                H().ClickInWindow(H().ViewPointInWindow(p.x(), p.y()));
            // The second press of a double click is not the view's business;
            // a press on the edge never reaches it.
            if (m_client.contains(p) &&
                StartClick(want.race, want.random, p.x(), p.y(),
                           static_cast<std::uint32_t>(m_seconds)))
                want.timer = true;
            return Matches(want, what);
        }
        if (kind < 86) {
            const QPoint p = PickPoint(pick);
            const Qt::MouseButton button = pick.Below(2) ? Qt::RightButton : Qt::MiddleButton;
            what = std::string(button == Qt::RightButton ? "right" : "middle") + " click at " +
                   std::to_string(p.x()) + "," + std::to_string(p.y());
            QTest::mouseClick(H().TopWindow(), button, Qt::NoModifier,
                              H().ViewPointInWindow(p.x(), p.y()));
            return Matches(want, what);
        }
        if (kind < 96) {
            const QRect part(pick.Below(m_client.width() + 20) - 10,
                             pick.Below(m_client.height() + 20) - 10, 1 + pick.Below(400),
                             1 + pick.Below(200));
            std::ostringstream out;
            out << (kind < 91 ? "invalidate " : "expose ") << part.x() << "," << part.y() << " "
                << part.width() << "x" << part.height();
            what = out.str();
            if (kind < 91) {
                const CRect r(part.left(), part.top(), part.left() + part.width(),
                              part.top() + part.height());
                H().View()->InvalidateRect(&r, TRUE);
            } else {
                QExposeEvent expose(QRegion(part.translated(H().ViewPointInWindow(0, 0))));
                QCoreApplication::sendEvent(H().TopWindow(), &expose);
            }
            AppHarness::Settle();
            Repainted(want, part);
            return Matches(want, what);
        }
        if (kind < 98) {
            what = "New";
            H().Frame()->RouteCommand(ID_FILE_NEW);
            AppHarness::Settle();
            Repainted(want, m_client);
            return Matches(want, what);
        }
        what = "a tick of another timer";
        H().View()->SendMessage(WM_TIMER, 2);
        return Matches(want, what);
    }

    QPoint PickPoint(Sequence& pick) const
    {
        // Half of them where the strip and the lanes have their edges.
        if (pick.Below(2))
            return {pick.OneOf(EdgeColumns), pick.Below(3) ? pick.OneOf(EdgeRows)
                                                           : pick.Below(180)};
        // The view's sunken edge is two pixels wide on every side.
        return {pick.Below(m_client.width() + 4) - 2, pick.Below(m_client.height() + 4) - 2};
    }

    bool TickOnce(TickGate& gate, Expected& want, std::string& what)
    {
        const RaceState before = want.race;
        gate.Deliver();
        const bool over = Tick(want.race, want.random);
        want.surface = WithRaceFrame(want.surface, want.race);
        if (over) {
            want.surface = WithResultBoard(want.surface, want.race);
            want.timer = false;
        }
        // A racer only moves on, by its speed, until it is parked with a place.
        const RaceState& now = TheRaceState();
        for (std::size_t i = 0; i < now.racers.size(); ++i) {
            const RacerState& a = before.racers[i];
            const RacerState& b = now.racers[i];
            const bool parked = a.place == 0 && b.place != 0;
            if (a.place != b.place && !parked) {
                what += ": racer " + std::to_string(i + 1) + "'s place changed";
                return false;
            }
            if (!parked && (b.position < a.position || b.position > a.position + 10)) {
                what += ": racer " + std::to_string(i + 1) + " went back or jumped";
                return false;
            }
        }
        return Matches(want, what);
    }

    // A repaint of part of the view: erased, then the idle scene over it.
    void Repainted(Expected& want, const QRect& part) const
    {
        const QRect area = part & m_client;
        QImage erased = want.surface.copy();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                erased.setPixel(x, y, m_background);
        const QImage idle = WithIdleScene(erased);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                want.surface.setPixel(x, y, idle.pixel(x, y));
    }

    bool Matches(const Expected& want, std::string& what)
    {
        const RaceState& race = TheRaceState();
        if (const auto invariants = KeepsTheInvariants(race); !invariants) {
            what += std::string(": ") + invariants.message() + ": " + Describe(race);
            return false;
        }
        if (!Same(race, want.race)) {
            what += ": the race is " + Describe(race) + ", should be " + Describe(want.race);
            return false;
        }
        if ((H().ViewTimer(1) != 0) != want.timer) {
            what += want.timer ? ": the timer does not run during the race"
                               : ": the timer runs with no race";
            return false;
        }
        const QImage& surface = H().Surface();
        if (surface != want.surface) {
            const int differing = DifferingPixels(surface, want.surface, m_client);
            if (differing != 0) {
                what += ": " + std::to_string(differing) + " pixels differ from the picture";
                return false;
            }
        }
        return true;
    }

    static bool AllPast(const RaceState& race, float x)
    {
        for (const RacerState& r : race.racers)
            if (r.place == 0 && r.position < x)
                return false;
        return true;
    }

    QRect m_client;
    QRgb m_background = 0;
};

}  // namespace

// Long random runs of clicks anywhere (the strip's edges, the lanes' boundary
// rows, the view's sunken edge; left, right, middle and double), ticks,
// repaints and New: after every step the view holds the race its rules give
// for the same steps, the record keeps its invariants, the timer runs only
// while a race does, and the surface shows exactly the frames, board and idle
// scene those steps draw. The last race is run to its end on its own timer.
// Guards against a click, tick or repaint that corrupts the race, leaks or
// loses the timer, or leaves a picture that is not the race's.
TEST_P(ViewProperty, RandomStepsKeepTheRaceAndItsPictureTrue)
{
    constexpr int Steps = 300;
    Run(GetParam(), Steps);
}

// Fixed seeds: a failure names its seed and step, and replays exactly.
INSTANTIATE_TEST_SUITE_P(Seeds, ViewProperty, ::testing::Values(1u, 2u, 3u, 20261218u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });
