/*
 * Runs the real application in this process and watches its view through an event filter that
 * stamps timer and paint events on one clock. The constructor must finish InitInstance before the
 * view can be found. Both race runs clear the stamps and click lane one; one then feeds ticks by
 * hand, the other waits for the real timer.
 */
#include "ProgramWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

#include <sys/resource.h>

#include "app/CMainFrame.h"
#include "app/CTekRumPalvoApp.h"
#include "app/CTekRumPalvoView.h"
#include "app/ProgramRace.h"
#include "tests/support/WindowProbe.h"

ProgramWindow::ProgramWindow() : m_app(std::make_unique<CTekRumPalvoApp>())
{
    m_app->InitApplication();
    m_app->InitInstance();
    m_clock.start();
    if (QWidget* view = ViewWidget()) {
        view->installEventFilter(this);
        view->window()->activateWindow();
        static_cast<void>(QTest::qWaitForWindowExposed(view->window()));
    }
}

ProgramWindow::~ProgramWindow()
{
    if (m_app->m_pMainWnd)
        m_app->m_pMainWnd->DestroyWindow();
    // No event loop follows to carry out deferred deletions, so they are flushed here, before
    // ExitInstance.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_app->ExitInstance();
}

QWidget* ProgramWindow::ViewWidget() const
{
    auto* frame = dynamic_cast<CMainFrame*>(m_app->m_pMainWnd);
    return WindowProbe(frame ? frame->GetActiveView() : nullptr).Widget();
}

bool ProgramWindow::RaceTimerRuns() const
{
    auto* frame = dynamic_cast<CMainFrame*>(m_app->m_pMainWnd);
    return WindowProbe(frame ? frame->GetActiveView() : nullptr).HasTimers();
}

bool ProgramWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Timer)
        m_tickTimes.push_back(m_clock.nsecsElapsed());
    else if (event->type() == QEvent::Paint)
        m_paintTimes.push_back(m_clock.nsecsElapsed());
    // The base filter returns false, so the view still receives each event.
    return QObject::eventFilter(watched, event);
}

int ProgramWindow::RaceTimerId() const
{
    auto* frame = dynamic_cast<CMainFrame*>(m_app->m_pMainWnd);
    return WindowProbe(frame ? frame->GetActiveView() : nullptr)
        .ToolkitTimer(CTekRumPalvoView::RaceTimerId);
}

void ProgramWindow::ClickRacerOne()
{
    QWidget* view = ViewWidget();
    const WindowProbe probe(dynamic_cast<CMainFrame*>(m_app->m_pMainWnd)->GetActiveView());
    // The click goes to the top-level window, so the point, 12 across and 24 down in the client
    // area, is mapped to that window's coordinates.
    const QPoint racerOne = view->mapTo(view->window(), probe.ClientRectInWidget().topLeft() +
                                                            QPoint(12, 24));
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, racerOne);
}

void ProgramWindow::RunRaceWithoutWaiting()
{
    // The watch's own record would grow with every race.
    m_tickTimes.clear();
    m_paintTimes.clear();
    ClickRacerOne();
    QWidget* view = ViewWidget();
    // The id is looked up again each round: the view kills its timer on the tick that ends the
    // race, and the resulting 0 ends the loop.
    while (const int id = RaceTimerId()) {
        QTimerEvent tick(id);
        // Delivered synchronously, so the race advances without the timer's interval;
        // processEvents then lets pending paints through.
        QCoreApplication::sendEvent(view, &tick);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
}

void ProgramWindow::RunRace()
{
    m_tickTimes.clear();
    m_paintTimes.clear();
    ClickRacerOne();

    // Until the last tick has drawn the board, which it presents itself.
    QEventLoop loop;
    // After an earlier race finishedCount may still be 6 and the timer idle before the click takes
    // effect; the cleared tick list keeps the loop waiting for the new race.
    while (RaceTimerRuns() || TheRaceState().finishedCount < 6 || m_tickTimes.empty())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    loop.processEvents();
}

