/*
 * Picks the visible top-level window a modal box should belong to, and runs boxes while counting
 * how many are open, nested ones included.
 */
#include "platform/ModalOwner.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/WindowImpl.h"

namespace {

int g_openModalLoops = 0;

}  // namespace

QWidget* ModalOwnerWidget(CWnd* owner)
{
    WindowImpl* impl = WindowImpl::Of(owner ? owner : AfxGetMainWnd());
    QWidget* widget = impl && impl->m_widget ? impl->m_widget->window() : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

int ExecModal(QDialog& box)
{
    // The owner may be destroyed while the box's event loop runs; the guarded pointer is then null
    // and activation is skipped.
    QPointer<QWidget> owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    ++g_openModalLoops;
    const int result = box.exec();
    --g_openModalLoops;
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

int OpenModalLoops() { return g_openModalLoops; }
