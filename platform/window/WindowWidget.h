#pragma once

// The widget that stands for a window, and how the rest of the layer finds a
// window's widget and a widget's window.

#include <QList>
#include <QPoint>
#include <QWidget>

#include "platform/WinTypes.h"
#include "platform/window/WindowAccessible.h"

class CWnd;
class QMenuBar;
class WindowRecord;

// Turns the toolkit's events into the window's messages and presents the
// window's surface.
class WindowWidget : public QWidget, public AccessibleWindow {
public:
    WindowWidget(WindowRecord* record, QWidget* parent);
    ~WindowWidget() override;

    WindowRecord* Record() const { return m_record; }
    void Detach() { m_record = nullptr; }
    // The window, or nullptr once it is gone.
    CWnd* Owner() const;
    // The icon group of the window's class, 0 for none.
    UINT ClassIconId() const;

    // A top-level window may carry a menu bar above its client area, which
    // takes its height from the client area.
    void SetMenuBar(QMenuBar* bar);
    QMenuBar* MenuBar() const { return m_menuBar; }
    int MenuBarHeight() const;
    // A title bar of the program's own, where the window system draws none,
    // lies above the menu bar and takes its height from the client area too.
    void SetTitleBar(QWidget* bar);
    // What the bars at the top take from the client area.
    int BarsHeight() const;

    // What assistive technology is told of the window besides its text.
    bool AccessibleBusy() const override { return m_accessibleBusy; }
    void SetAccessibleBusy(bool busy);
    // Kept here rather than as the toolkit's accessible description, whose
    // change the toolkit would announce without the text.
    const QString& AccessibleDescription() const override { return m_accessibleDescription; }
    void SetAccessibleDescription(const QString& description);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void HandlePress(QMouseEvent* event);
    void LayoutChildren();
    // Makes bar (the menu bar or the title bar, or none) a part of the window.
    void TakeInBar(QWidget* bar);
    void InvalidateExposed(const QRegion& widgetRegion);

    WindowRecord* m_record = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_titleBar = nullptr;
    bool m_filterInstalled = false;
    // Double clicks are recognised here, as the window system would, and only
    // for classes that ask for them.
    ulong m_lastPressTime = 0;
    QPoint m_lastPressPos;
    bool m_lastPressCounts = false;
    bool m_pressUnreleased = false;
    bool m_accessibleBusy = false;
    QString m_accessibleDescription;
};

// The widget of a window, or nullptr while it has none.
WindowWidget* WidgetOf(const CWnd* wnd);

// The windows among a widget's children. The toolkit's own child widgets (a
// menu bar, its menus) are no windows of the program, and WindowWidget has no
// meta-object of its own, so findChildren<WindowWidget*> cannot tell them apart.
QList<WindowWidget*> ChildWindows(const QWidget* parent,
                                  Qt::FindChildOptions options = Qt::FindChildrenRecursively);
