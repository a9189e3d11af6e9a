#include "ProgramWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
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
    return QObject::eventFilter(watched, event);
}

void ProgramWindow::RunRace()
{
    QWidget* view = ViewWidget();
    const WindowProbe probe(dynamic_cast<CMainFrame*>(m_app->m_pMainWnd)->GetActiveView());
    const QPoint racerOne = view->mapTo(view->window(), probe.ClientRectInWidget().topLeft() +
                                                            QPoint(12, 24));
    m_tickTimes.clear();
    m_paintTimes.clear();
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, racerOne);

    // Until the last tick has drawn the board and a paint has presented it.
    QEventLoop loop;
    while (RaceTimerRuns() || TheRaceState().finishedCount < 6 || m_tickTimes.empty() ||
           m_paintTimes.empty() || m_paintTimes.back() < m_tickTimes.back())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

namespace {

long VoluntaryContextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

// Counts the events delivered to anything but the wait's own timer.
class EventCounter : public QObject {
public:
    explicit EventCounter(const QObject* own) : m_own(own) {}
    int m_events = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_own && watched != QAbstractEventDispatcher::instance())
            ++m_events;
        static_cast<void>(event);
        return false;
    }

private:
    const QObject* m_own;
};

}  // namespace

ProgramWindow::Idle ProgramWindow::RunIdle(int ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    EventCounter counter(&timer);
    qApp->installEventFilter(&counter);
    const long before = VoluntaryContextSwitches();
    timer.start(ms);
    loop.exec();
    const long after = VoluntaryContextSwitches();
    qApp->removeEventFilter(&counter);
    Idle idle;
    idle.wakeUps = std::max(0L, after - before - 1);
    idle.events = counter.m_events;
    return idle;
}
