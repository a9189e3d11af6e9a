#include "platform/boxes/DialogWidget.h"

#include <algorithm>

#include <QGuiApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "platform/CWnd.h"
#include "platform/resources/IconResource.h"
#include "platform/resources/ResourceText.h"

namespace {

// A static text without SS_NOPREFIX treats "&" as the mark of a mnemonic,
// which a static never underlines until the keyboard is used: the mark goes,
// and "&&" is one literal ampersand.
QString WithoutMnemonicMarks(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        shown += text[i];
    }
    return shown;
}

QPixmap IconImage(WORD iconId, int size)
{
    return LoadIconResource(iconId).pixmap(QSize(size, size));
}

}  // namespace

DialogWidget::DialogWidget(const DialogResource& resource, CWnd* commands, QWidget* owner)
    : QDialog(owner), m_commands(commands)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (resource.style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (resource.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(ResourceQString(resource.caption));
    setFont(DialogFont(resource.fontFace, resource.pointSize));
    m_units = BaseUnitsOf(font());
    setFixedSize(m_units.ToPixelsX(resource.cx), m_units.ToPixelsY(resource.cy));
    for (const DialogControlResource& control : resource.controls)
        AddControl(control);
}

void DialogWidget::AddControl(const DialogControlResource& control)
{
    QRect geometry = m_units.ToPixels(control.x, control.y, control.cx, control.cy);
    QWidget* widget = nullptr;
    if (control.kind == DialogControlKind::Button) {
        auto* button = new QPushButton(ResourceQString(control.text), this);
        const bool isDefault = (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        button->setAutoDefault(false);
        button->setDefault(isDefault);
        const int id = control.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { SendCommand(id); });
        widget = button;
    } else if ((control.style & SS_TYPEMASK) == SS_ICON) {
        auto* label = new QLabel(this);
        // The icon's own size counts; the template places its corner only.
        const QPixmap image = IconImage(control.imageId, 32);
        label->setPixmap(image);
        geometry.setSize(image.size());
        widget = label;
    } else {
        const QString text = ResourceQString(control.text);
        auto* label = new QLabel((control.style & SS_NOPREFIX) ? text : WithoutMnemonicMarks(text),
                                 this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        // The cell of the dialog units is the face's design; the toolkit
        // lays a line out taller (it rounds ascent and descent up apart),
        // and a control of one cell would cut the descenders of p, g and y.
        // A line's height is the least a text control gets.
        geometry.setHeight(std::max(geometry.height(), QFontMetrics(font()).height()));
        widget = label;
    }
    widget->setGeometry(geometry);
    widget->setFocusPolicy((control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    if ((control.style & WS_TABSTOP) && !m_firstTabStop)
        m_firstTabStop = widget;
    widget->setVisible((control.style & WS_VISIBLE) != 0);
}

void DialogWidget::PlaceOverOwner()
{
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect workArea = screen->availableGeometry();
    QRect box(QPoint(0, 0), size());
    if (owner) {
        // The box will get decorations like its owner's.
        box.setSize(box.size() + owner->frameGeometry().size() - owner->geometry().size());
        box.moveCenter(owner->frameGeometry().center());
    } else {
        box.moveCenter(workArea.center());
    }
    if (box.right() > workArea.right())
        box.moveRight(workArea.right());
    if (box.bottom() > workArea.bottom())
        box.moveBottom(workArea.bottom());
    if (box.left() < workArea.left())
        box.moveLeft(workArea.left());
    if (box.top() < workArea.top())
        box.moveTop(workArea.top());
    move(box.topLeft());
}

void DialogWidget::reject()
{
    // Esc and the close box ask the dialog; it decides whether to end.
    SendCommand(IDCANCEL);
}

void DialogWidget::SendCommand(int id)
{
    if (m_commands)
        m_commands->SendMessage(WM_COMMAND, static_cast<WPARAM>(id));
}
