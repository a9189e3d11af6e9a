#include "platform/ModalOwner.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/WindowWidget.h"

QWidget* ModalOwnerWidget(CWnd* owner)
{
    WindowWidget* window = WidgetOf(owner ? owner : AfxGetMainWnd());
    QWidget* widget = window ? window->window() : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

int ExecModal(QDialog& box)
{
    QPointer<QWidget> owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    const int result = box.exec();
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}
