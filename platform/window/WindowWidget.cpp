#include "platform/window/WindowWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWindow>

#include "platform/CWnd.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/LateBridgeTelling.h"
#include "platform/window/WindowAccessible.h"
#include "platform/window/WindowRecord.h"

WindowWidget::WindowWidget(WindowRecord* record, QWidget* parent) : QWidget(parent), m_record(record)
{
    // The surface is the window's whole picture: the toolkit must neither
    // clear behind it nor fill it with its own background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
    // A child window can hold the keyboard focus, as the window system lets
    // any window hold it; the program decides when it takes it.
    if (parent)
        setFocusPolicy(Qt::ClickFocus);
    InstallWindowAccessibility();
}

WindowWidget::~WindowWidget() = default;

CWnd* WindowWidget::Owner() const { return m_record ? m_record->Owner() : nullptr; }

UINT WindowWidget::ClassIconId() const { return m_record ? m_record->Class().iconId : 0; }

void WindowWidget::SetMenuBar(QMenuBar* bar)
{
    m_menuBar = bar;
    TakeInBar(bar);
}

int WindowWidget::MenuBarHeight() const
{
    return m_menuBar && !m_menuBar->isHidden() ? m_menuBar->sizeHint().height() : 0;
}

void WindowWidget::SetTitleBar(QWidget* bar)
{
    m_titleBar = bar;
    TakeInBar(bar);
}

void WindowWidget::TakeInBar(QWidget* bar)
{
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    // The client area, and so the surface, is what the bars leave.
    LayoutChildren();
    if (m_record)
        m_record->Surface().SyncSize();
}

int WindowWidget::BarsHeight() const
{
    const int title = m_titleBar && !m_titleBar->isHidden() ? m_titleBar->sizeHint().height() : 0;
    return title + MenuBarHeight();
}

void WindowWidget::LayoutChildren()
{
    const int title = m_titleBar && !m_titleBar->isHidden() ? m_titleBar->sizeHint().height() : 0;
    if (m_titleBar)
        m_titleBar->setGeometry(0, 0, width(), title);
    if (m_menuBar)
        m_menuBar->setGeometry(0, title, width(), MenuBarHeight());
}

bool WindowWidget::event(QEvent* event)
{
    if (m_record)
        m_record->Surface().WidgetEvent(event);
    return QWidget::event(event);
}

void WindowWidget::paintEvent(QPaintEvent* event)
{
    if (!m_record)
        return;
    // Own repaint requests and the window system's exposures both arrive here
    // and look alike; the window's record says which area needs the paint
    // routine and which only needs presenting.
    const QRegion region = event->region();
    m_record->Surface().Regions().BeginShowing(region);
    m_record->Surface().PaintPending();
    if (!m_record)
        return;
    m_record->Surface().Regions().EndShowing();

    QPainter p(this);
    const QRect client = m_record->ClientRectInWidget();
    const int border = m_record->BorderWidth();
    if (border > 0 && !region.subtracted(client).isEmpty()) {
        // A sunken edge: dark on the top and left, light on the bottom and right.
        p.setClipRegion(region);
        const QRect outer = client.adjusted(-border, -border, border, border);
        const QPalette& pal = palette();
        // Whole-pixel rectangles, not lines: a one-pixel line lands half a
        // pixel off at a device pixel ratio of 2 and leaves a row of device
        // pixels unpainted, while a rectangle covers its pixels at any scale.
        const auto hLine = [&](int x0, int x1, int y, const QColor& c) { p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c); };
        const auto vLine = [&](int x, int y0, int y1, const QColor& c) { p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), c); };
        const int l = outer.left(), t = outer.top(), r = outer.right(), b = outer.bottom();
        hLine(l, r, t, pal.color(QPalette::Mid));
        vLine(l, t, b, pal.color(QPalette::Mid));
        hLine(l + 1, r - 1, t + 1, pal.color(QPalette::Shadow));
        vLine(l + 1, t + 1, b - 1, pal.color(QPalette::Shadow));
        hLine(l, r, b, pal.color(QPalette::Light));
        vLine(r, t, b, pal.color(QPalette::Light));
        hLine(l + 1, r - 1, b - 1, pal.color(QPalette::Midlight));
        vLine(r - 1, t + 1, b - 1, pal.color(QPalette::Midlight));
        p.setClipping(false);
    }
    // Rectangle by rectangle: a race tick presents a few small squares, and
    // copying just those is what keeps a tick cheap. Each is clipped to
    // itself: within a clip of one rectangle the toolkit copies the rows
    // straight, while through the paint's whole region it blends span by span
    // and hands a large area to its thread pool, whose threads wake the idle
    // program again half a minute later.
    const QRegion shown = region.intersected(client);
    if (shown.isEmpty())
        return;
    m_record->Surface().Ensure();
    const QImage& surface = m_record->Surface().Image();
    if (surface.isNull())
        return;
    for (const QRect& r : shown) {
        p.setClipRect(r);
        p.drawImage(r.topLeft(), surface, r.translated(-client.topLeft()));
    }
}

void WindowWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
    if (!m_record)
        return;
    m_record->Surface().SyncSize();
    if (m_record->Class().style & (CS_HREDRAW | CS_VREDRAW))
        m_record->Surface().AddUpdate(QRegion(QRect(QPoint(0, 0), m_record->ClientRectInWidget().size())), true);
    const QSize client = m_record->ClientRectInWidget().size();
    m_record->Owner()->SendMessage(WM_SIZE, 0, MAKELPARAM_POINT(client.width(), client.height()));
}

void WindowWidget::mousePressEvent(QMouseEvent* event)
{
    m_pressUnreleased = true;
    HandlePress(event);
}

void WindowWidget::HandlePress(QMouseEvent* event)
{
    if (!m_record)
        return;
    const QPoint pos = event->position().toPoint() - m_record->ClientRectInWidget().topLeft();
    UINT flags = 0;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    if (event->button() != Qt::LeftButton)
        return;
    // A press on the border is not in the client area: the window system
    // keeps it for itself and the window never hears of it.
    if (!QRect(QPoint(0, 0), m_record->ClientRectInWidget().size()).contains(pos)) {
        m_lastPressCounts = false;
        return;
    }

    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const bool isDouble = m_lastPressCounts && (m_record->Class().style & CS_DBLCLKS) &&
                          event->timestamp() - m_lastPressTime <= static_cast<ulong>(interval) &&
                          (pos - m_lastPressPos).manhattanLength() <= distance;
    m_lastPressTime = event->timestamp();
    m_lastPressPos = pos;
    // A third press after a double click starts counting anew.
    m_lastPressCounts = !isDouble;
    m_record->Owner()->SendMessage(isDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, flags,
                                 MAKELPARAM_POINT(pos.x(), pos.y()));
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressUnreleased = false;
    event->accept();
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The toolkit delivers the second press of a double click here instead of
    // as a press; it is a press like any other, and the window's class decides
    // whether it becomes a double click. Should the toolkit ever deliver that
    // press twice, once each way, the second one is dropped.
    event->accept();
    if (!m_pressUnreleased)
        HandlePress(event);
    m_pressUnreleased = true;
}

void WindowWidget::keyPressEvent(QKeyEvent* event)
{
    // The key belongs to the window with the focus alone: the frame behind a
    // view never hears of it.
    event->accept();
    if (!m_record)
        return;
    // A key that types characters brings them as WM_CHAR, one message per
    // CP932 byte. With Ctrl or Alt held the key is a menu's or a command's,
    // not text; the toolkit has taken those it knows before this.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    const QString text = event->text();
    if (text.isEmpty())
        return;
    const UINT flags = event->isAutoRepeat() ? KF_REPEAT : 0;
    const LPARAM lParam = static_cast<LPARAM>((static_cast<DWORD>(flags) << 16) | 1u);
    const QPointer<WindowWidget> alive(this);
    for (const char byte : EncodeShiftJis(text)) {
        // A handler may have destroyed the window.
        if (!alive || !m_record)
            return;
        m_record->Owner()->SendMessage(WM_CHAR, static_cast<unsigned char>(byte), lParam);
    }
}

void WindowWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isWindow() || !m_record)
        return;
    const UINT state = isActiveWindow() ? WA_ACTIVE : WA_INACTIVE;
    const WPARAM minimized = isMinimized() ? 1 : 0;
    m_record->Owner()->SendMessage(WM_ACTIVATE, (minimized << 16) | state);
}

// The window shows no focus of its own, so gaining or losing it repaints
// nothing (the toolkit's default would present the whole widget again).
void WindowWidget::focusInEvent(QFocusEvent*) {}
void WindowWidget::focusOutEvent(QFocusEvent*) {}

void WindowWidget::SetAccessibleBusy(bool busy)
{
    if (m_accessibleBusy == busy)
        return;
    m_accessibleBusy = busy;
    NotifyAccessibleBusyChanged(this);
}

void WindowWidget::SetAccessibleDescription(const QString& description)
{
    if (m_accessibleDescription == description)
        return;
    m_accessibleDescription = description;
    NotifyAccessibleDescriptionChanged(this);
}

void WindowWidget::timerEvent(QTimerEvent* event)
{
    if (m_record)
        m_record->DeliverTick(event->timerId());
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    // Closing is the window's own decision (WM_CLOSE), not the toolkit's.
    event->ignore();
    if (m_record)
        m_record->Owner()->SendMessage(WM_CLOSE);
}

void WindowWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isWindow() && !m_filterInstalled && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_filterInstalled = true;
    }
    if (isWindow())
        TellActivationWhenTheBridgeComes(this);
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        auto* expose = static_cast<QExposeEvent*>(event);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        const QRegion region = expose->region();
#pragma GCC diagnostic pop
        if (!region.isEmpty())
            InvalidateExposed(region);
    }
    return QWidget::eventFilter(watched, event);
}

void WindowWidget::InvalidateExposed(const QRegion& widgetRegion)
{
    // The window system shows a part of the window again: every window in it
    // repaints that part with its own paint routine.
    QList<WindowWidget*> windows = ChildWindows(this);
    windows.prepend(this);
    for (WindowWidget* w : windows) {
        WindowRecord* record = w->Record();
        if (!record || !w->isVisible())
            continue;
        const QPoint origin = w->mapTo(this, record->ClientRectInWidget().topLeft());
        record->Surface().AddUpdate(widgetRegion.translated(-origin), true);
    }
}

QList<WindowWidget*> ChildWindows(const QWidget* parent, Qt::FindChildOptions options)
{
    QList<WindowWidget*> windows;
    for (QWidget* child : parent->findChildren<QWidget*>(options))
        if (auto* w = dynamic_cast<WindowWidget*>(child))
            windows.append(w);
    return windows;
}
