#include "platform/boxes/ModalOwner.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "platform/CWnd.h"
#include "platform/boxes/ApplicationRecord.h"
#include "platform/window/WindowWidget.h"

namespace {

// Picks the on-screen owner for modal boxes and counts their nested loops, so that an exit asked
// for by a signal waits until the count is back to 0.
int g_openModalLoops = 0;

}  // namespace

QWidget* ModalOwnerWidget(CWnd* owner)
{
    WindowWidget* window = WidgetOf(owner ? owner : ApplicationMainWindow());
    QWidget* widget = window ? window->window() : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

int ExecModal(QDialog& box)
{
    // Becomes null if the owner is destroyed while the loop runs, so the check after it never
    // touches a dead widget.
    QPointer<QWidget> owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    ++g_openModalLoops;
    const int result = box.exec();
    --g_openModalLoops;
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

int OpenModalLoops() { return g_openModalLoops; }
