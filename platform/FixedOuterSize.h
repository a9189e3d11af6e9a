#pragma once

// Keeps a top-level window at a fixed outer size, decoration included.
// Platform-internal.

#include <QObject>
#include <QSize>

class QWidget;

// Where a window manager decorates the window (its frame extents are known
// once the window is shown), the window's own part shrinks so that window and
// decoration together keep the outer size; without decoration the window
// itself has that size. The window can never be resized otherwise.
class FixedOuterSize : public QObject {
public:
    FixedOuterSize(QWidget* window, QSize outer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();

    QWidget* m_window = nullptr;
    QSize m_outer{};
};
