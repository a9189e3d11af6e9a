#include "platform/window/OwnTitleBar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/drawing/DefaultFont.h"
#include "platform/window/DesktopLook.h"

namespace {

// GNOME's title bar colours (Adwaita), for the window that has the keyboard
// and for one in the background, light and dark.
struct Colours {
    QColor bar, barBackdrop, title, titleBackdrop, button, buttonHover, buttonPressed, edge;
};
const Colours Light{QColor(0xeb, 0xeb, 0xeb), QColor(0xfa, 0xfa, 0xfa), QColor(0x2e, 0x2e, 0x2e),
                    QColor(0x92, 0x92, 0x92), QColor(0xd5, 0xd5, 0xd5), QColor(0xc8, 0xc8, 0xc8),
                    QColor(0xb9, 0xb9, 0xb9), QColor(0xd0, 0xd0, 0xd0)};
const Colours Dark{QColor(0x30, 0x30, 0x30), QColor(0x24, 0x24, 0x24), QColor(0xff, 0xff, 0xff),
                   QColor(0x91, 0x91, 0x91), QColor(0x47, 0x47, 0x47), QColor(0x53, 0x53, 0x53),
                   QColor(0x60, 0x60, 0x60), QColor(0x1b, 0x1b, 0x1b)};

constexpr int ButtonSize = 24;
constexpr int ButtonGap = 6;
constexpr int GlyphSize = 8;

}  // namespace

OwnTitleBar::OwnTitleBar(QWidget* window, bool minimisable)
    : QWidget(window), m_window(window), m_minimisable(minimisable)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The bar is the window's decoration, not a control the keyboard visits.
    setFocusPolicy(Qt::NoFocus);
    m_look = new DesktopLook(this, [this] { update(); });
    m_window->installEventFilter(this);
}

bool OwnTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::WindowTitleChange ||
                                event->type() == QEvent::ActivationChange))
        update();
    return QWidget::eventFilter(watched, event);
}

bool OwnTitleBar::ShowsMinimise() const { return m_minimisable && m_look->ShowsMinimise(); }

QRect OwnTitleBar::ButtonRect(Button button) const
{
    const int top = (height() - ButtonSize) / 2;
    const QRect close(width() - ButtonGap - ButtonSize, top, ButtonSize, ButtonSize);
    switch (button) {
    case Button::Close:
        return close;
    case Button::Minimise:
        return ShowsMinimise() ? close.translated(-(ButtonSize + ButtonGap), 0) : QRect();
    case Button::None:
        break;
    }
    return QRect();
}

OwnTitleBar::Button OwnTitleBar::ButtonAt(QPoint pos) const
{
    for (const Button b : {Button::Close, Button::Minimise})
        if (ButtonRect(b).contains(pos))
            return b;
    return Button::None;
}

void OwnTitleBar::paintEvent(QPaintEvent*)
{
    const Colours& c = m_look->PrefersDark() ? Dark : Light;
    const bool active = m_window->isActiveWindow();
    // Whole pixels throughout, without smoothing: the bar looks the same on
    // every screen and at every scale.
    QPainter p(this);
    p.fillRect(rect(), active ? c.bar : c.barBackdrop);
    p.fillRect(QRect(0, height() - 1, width(), 1), c.edge);

    const QColor ink = active ? c.title : c.titleBackdrop;
    const QRect close = ButtonRect(Button::Close);
    const int side = width() - close.left();
    // The program's own font, which has no bold face of its own (the
    // toolkit would choose another family for bold): made bold as a bitmap
    // font is, each glyph drawn again one pixel to the right. Two colours,
    // the same on every screen.
    const QFont& font = DefaultFont();
    p.setFont(font);
    p.setPen(ink);
    // Centred on the whole bar, as GNOME centres it, and clear of the buttons.
    const QRect titleArea = rect().adjusted(side, 0, -side - 1, 0);
    const QString title = DefaultFontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight,
                                                          titleArea.width());
    p.drawText(titleArea, Qt::AlignCenter, title);
    p.drawText(titleArea.translated(1, 0), Qt::AlignCenter, title);

    for (const Button b : {Button::Minimise, Button::Close}) {
        const QRect r = ButtonRect(b);
        if (r.isNull())
            continue;
        const QColor fill = m_pressed == b && m_hovered == b ? c.buttonPressed
                            : m_hovered == b                 ? c.buttonHover
                                                             : c.button;
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(r.adjusted(0, 0, -1, -1));
        const QRect glyph(r.center() - QPoint(GlyphSize / 2 - 1, GlyphSize / 2 - 1),
                          QSize(GlyphSize, GlyphSize));
        if (b == Button::Close) {
            for (int i = 0; i < GlyphSize; ++i) {
                p.fillRect(QRect(glyph.left() + i, glyph.top() + i, 1, 1), ink);
                p.fillRect(QRect(glyph.right() - i, glyph.top() + i, 1, 1), ink);
                if (i + 1 < GlyphSize) {
                    p.fillRect(QRect(glyph.left() + i + 1, glyph.top() + i, 1, 1), ink);
                    p.fillRect(QRect(glyph.right() - i - 1, glyph.top() + i, 1, 1), ink);
                }
            }
        } else {
            p.fillRect(QRect(glyph.left(), glyph.bottom() - 1, GlyphSize, 2), ink);
        }
    }
}

void OwnTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Button b = ButtonAt(event->position().toPoint());
    if (b != Button::None) {
        m_pressed = b;
        update();
        return;
    }
    // The compositor moves the window for as long as the button is held.
    if (QWindow* handle = m_window->windowHandle())
        handle->startSystemMove();
}

void OwnTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click on a button is one more press of it; on the bar itself
    // a double click would maximise, which the program's windows never are.
    if (event->button() == Qt::LeftButton && ButtonAt(event->position().toPoint()) != Button::None)
        mousePressEvent(event);
}

void OwnTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    const Button b = ButtonAt(event->position().toPoint());
    if (b != m_hovered) {
        m_hovered = b;
        update();
    }
}

void OwnTitleBar::leaveEvent(QEvent*)
{
    if (m_hovered != Button::None) {
        m_hovered = Button::None;
        update();
    }
}

void OwnTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressed == Button::None)
        return;
    const Button pressed = m_pressed;
    m_pressed = Button::None;
    update();
    // A button acts when the press is let go over it, as the desktop's own do.
    if (ButtonAt(event->position().toPoint()) == pressed)
        Press(pressed);
}

void OwnTitleBar::Press(Button button)
{
    switch (button) {
    case Button::Close:
        // As the desktop's own close button: the window decides (WM_CLOSE).
        m_window->close();
        break;
    case Button::Minimise:
        m_window->showMinimized();
        break;
    case Button::None:
        break;
    }
}
