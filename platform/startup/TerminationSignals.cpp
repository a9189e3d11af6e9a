#include "platform/startup/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include "platform/CWnd.h"
#include "platform/FrameworkIds.h"
#include "platform/boxes/ApplicationRecord.h"
#include "platform/boxes/ModalOwner.h"
#include "platform/process/EndingSignals.h"

namespace {

// Closes an open menu, then the boxes innermost first. A box asked to cancel
// may decline (a dialog decides on its Cancel itself), so one still up is then
// ended.
void CloseModalBoxes()
{
    for (int round = 0; round < 64; ++round) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
    for (int round = 0; round < 64; ++round) {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(box)) {
            dialog->reject();
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        } else {
            box->close();
            if (box->isVisible())
                box->hide();
        }
    }
}

void EndAsExitDoes()
{
    CloseModalBoxes();
    // A modal loop told to end returns only when control gets back to it; the
    // main window may go only once every such loop has, since the boxes are
    // its children. A box opened meanwhile is closed on the next look.
    if (OpenModalLoops() > 0 || QApplication::activeModalWidget()) {
        QTimer::singleShot(0, qApp, EndAsExitDoes);
        return;
    }
    if (CWnd* main = ApplicationMainWindow())
        main->SendMessage(WM_COMMAND, ID_APP_EXIT);
    else
        QApplication::quit();
}

void OnSignalByte(int fd)
{
    TakeEndingRequest(fd);
    // Out of the notifier's own call, from the loop that is running.
    QTimer::singleShot(0, qApp, EndAsExitDoes);
}

}  // namespace

void CatchTerminationSignals()
{
    static bool caught = false;
    if (caught || !qApp)
        return;
    const int fd = CatchEndingSignals();
    if (fd < 0)
        return;  // the signals keep their default: they end the program
    caught = true;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [fd] { OnSignalByte(fd); });
}
