#pragma once

// Keeps a top-level window at a fixed outer size, decoration included, as far
// as its contents allow. Platform-internal.

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QSize>

#include <functional>

class QWidget;

// Where the window system decorates the window (a window manager's frame
// extents, known once the window is shown and changed with its theme, or the
// toolkit's own decoration on Wayland), the window's own part shrinks so that
// window and decoration together keep the outer size; without decoration the
// window itself has that size. The window's own part never gets smaller than
// what least() asks for at the time: where the decoration leaves less, the
// window grows by just the difference. The user can never resize it.
class FixedOuterSize : public QObject, public QAbstractNativeEventFilter {
public:
    FixedOuterSize(QWidget* window, QSize outer, std::function<QSize()> least = {});
    ~FixedOuterSize() override;

    // The size the window's own part should have now.
    QSize InnerSize() const;
    // Looks again once the current event is done.
    void FitSoon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A window manager may change the frame extents without moving the
    // window (after it has mapped it, or when its theme changes).
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void Fit();
    void RefuseLargerStates();
    // Hears of the changes of the frame the window manager put the window
    // in, for the manager may change it after the window's last event.
    void WatchFrame();

    QWidget* m_window = nullptr;
    QSize m_outer{};
    std::function<QSize()> m_least;
    bool m_fitPending = false;
    // Which larger state the program last undid, and when.
    Qt::WindowStates m_refusedState{};
    QElapsedTimer m_lastRefusal;
    // The window system's name for the frame extents property, where there is one.
    quint32 m_extentsAtom = 0;
    quint32 m_watchedFrame = 0;
};
