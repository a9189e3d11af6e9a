#pragma once

// The title bar the program draws at the top of its own top-level window
// where the compositor draws none (Wayland without server-side decoration),
// in the look of GNOME's own title bars: the caption centred in bold, a round
// close button on the right, a minimise button beside it where the desktop's
// title bars show one, light or dark as the desktop prefers. There is no
// maximise button: the program's windows have one size. Dragging the bar
// moves the window through the compositor; a double click on it does nothing.
// Platform-internal.

#include <QWidget>

class DesktopLook;

class OwnTitleBar : public QWidget {
public:
    // Sits in window, which it moves, minimises and closes; minimisable:
    // the window asks for a minimise button.
    OwnTitleBar(QWidget* window, bool minimisable);

    // As tall as GNOME's title bars of windows it decorates itself.
    static constexpr int Height = 36;

    QSize sizeHint() const override { return QSize(0, Height); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Button { None, Minimise, Close };
    QRect ButtonRect(Button button) const;
    Button ButtonAt(QPoint pos) const;
    bool ShowsMinimise() const;
    void Press(Button button);

    QWidget* m_window = nullptr;
    bool m_minimisable = false;
    DesktopLook* m_look = nullptr;
    Button m_pressed = Button::None;
    Button m_hovered = Button::None;
};
