// One whole run of the program, driven from inside its own message loop: the
// program starts as it always does (the framework's main, InitInstance, Run);
// once Run's loop is going, this clicks a car, waits for the race to end on the
// board, opens and closes the About box, and ends the program with the exit
// command. Linked with the program's own sources, so that a memory checker sees
// everything the program does in a real run and nothing a test harness adds.
//
// A step that does not come about in time ends the process at once with
// status 3 and a line on standard error saying which.

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

#include "app/CTekRumPalvoView.h"
#include "app/ProgramRace.h"
#include "platform/CFrameWnd.h"
#include "platform/CWinApp.h"
#include "platform/FrameworkIds.h"
#include "race/RaceState.h"
#include "scene/Layout.h"
#include "scene/TextColours.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowProbe.h"

namespace {

// Under the memory checker everything runs many times slower than usual;
// these bounds only catch a run that is stuck, never pace it.
constexpr int StepTimeoutMs = 120000;
constexpr int WholeRunTimeoutMs = 300000;
constexpr int PollMs = 10;

// Lane 2 of the start strip, in view pixels.
constexpr int ClickX = 5;
constexpr int ClickY = 50;

void Report(const char* what) { std::fprintf(stderr, "whole run: %s\n", what); }

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "whole run: FAILED: %s\n", what);
    std::fflush(stderr);
    std::_Exit(3);
}

CFrameWnd* Frame() { return dynamic_cast<CFrameWnd*>(AfxGetApp()->m_pMainWnd); }

WindowProbe View()
{
    CFrameWnd* frame = Frame();
    return WindowProbe(frame ? frame->GetActiveView() : nullptr);
}

QWidget* FrameWidget() { return WindowProbe(Frame()).Widget(); }

bool RaceTimerRuns() { return View().ToolkitTimer(CTekRumPalvoView::RaceTimerId) != 0; }

// The board's heading is the only red text the race leaves on the view.
bool BoardHeadingShown()
{
    const WindowProbe view = View();
    if (!view.Exists())
        return false;
    const QImage& surface = view.Surface();
    const QPoint origin(SceneLayout::ResultHeadingOrigin.x, SceneLayout::ResultHeadingOrigin.y);
    const QRgb red = qRgb(GetRValue(TextRed), GetGValue(TextRed), GetBValue(TextRed));
    for (int y = origin.y(); y < origin.y() + 16 && y < surface.height(); ++y)
        for (int x = origin.x(); x < origin.x() + 96 && x < surface.width(); ++x)
            if ((surface.pixel(x, y) & 0xFFFFFF) == (red & 0xFFFFFF))
                return true;
    return false;
}

// The steps, one after the other, each waiting on the event loop for its
// condition; polled from a timer so that Run's own loop delivers everything.
class Scenario : public QObject {
public:
    explicit Scenario(QObject* parent) : QObject(parent)
    {
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { Poll(); });
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [] { Fail("the whole run took too long"); });
        m_stepClock.start();
        m_poll.start(PollMs);
        m_watchdog.start(WholeRunTimeoutMs);
    }

private:
    enum class Step { WaitForWindow, WaitForRaceStart, WaitForBoard, About, Exit, Done };

    void Poll()
    {
        switch (m_step) {
        case Step::WaitForWindow:
            // Inside Run's loop, not a loop that start-up might run.
            if (QThread::currentThread()->loopLevel() == 1 && FrameWidget() &&
                FrameWidget()->isVisible() && FrameWidget()->windowHandle() &&
                FrameWidget()->windowHandle()->isExposed() && View().Widget()) {
                Report("main window shown, clicking lane 2");
                ClickOnView(ClickX, ClickY);
                Next(Step::WaitForRaceStart);
            } else {
                Deadline("the main window never showed");
            }
            break;
        case Step::WaitForRaceStart:
            if (RaceTimerRuns()) {
                Report("race started");
                Next(Step::WaitForBoard);
            } else {
                Deadline("the click started no race");
            }
            break;
        case Step::WaitForBoard:
            if (!RaceTimerRuns() && TheRaceState().finishedCount >= 6) {
                if (!BoardHeadingShown())
                    Fail("the race ended without the result board");
                Report("race over, board shown");
                Next(Step::About);
            } else {
                Deadline("the race did not end");
            }
            break;
        case Step::About:
            RunAbout();
            Next(Step::Exit);
            break;
        case Step::Exit:
            Report("exit command");
            m_poll.stop();
            m_watchdog.stop();
            Next(Step::Done);
            if (!Frame()->RouteCommand(ID_APP_EXIT))
                Fail("nobody handled the exit command");
            break;
        case Step::Done:
            break;
        }
    }

    void Next(Step step)
    {
        m_step = step;
        m_stepClock.start();
    }

    void Deadline(const char* what)
    {
        if (m_stepClock.elapsed() > StepTimeoutMs)
            Fail(what);
    }

    // A press and release through the top-level window, as the window system
    // delivers them.
    static void ClickOnView(int x, int y)
    {
        const WindowProbe view = View();
        const QPoint inView = view.ClientRectInWidget().topLeft() + QPoint(x, y);
        const QPoint inWindow = view.Widget()->mapTo(FrameWidget(), inView);
        QTest::mouseClick(FrameWidget()->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
    }

    // The box's modal loop runs inside this call; the poll must not step on
    // while it does.
    void RunAbout()
    {
        m_poll.stop();
        Report("About box");
        const modal::OnNext closer(
            [](QWidget* box) {
                Report("About box shown, clicking OK");
                QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
            },
            nullptr, StepTimeoutMs);
        if (!Frame()->RouteCommand(ID_APP_ABOUT))
            Fail("nobody handled the About command");
        if (!closer.Ran())
            Fail("the About box never showed");
        Report("About box closed");
        m_poll.start(PollMs);
    }

    QTimer m_poll;
    QTimer m_watchdog;
    QElapsedTimer m_stepClock;
    Step m_step = Step::WaitForWindow;
};

// Runs as the application object of the toolkit is made, before InitInstance;
// the scenario is the toolkit application's child and goes with it.
void StartScenario()
{
    auto* scenario = new Scenario(QCoreApplication::instance());
    static_cast<void>(scenario);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartScenario)
