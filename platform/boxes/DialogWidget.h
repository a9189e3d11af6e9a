#pragma once

// The toolkit's window of a dialog box, built from a dialog template.
// Platform-internal: it names the toolkit's types.

#include <QDialog>

#include "platform/boxes/DialogFont.h"
#include "platform/ResourceTypes.h"

class CWnd;
class QAbstractButton;

class DialogWidget : public QDialog {
public:
    // Commands of the box (its buttons, Esc, the close box) go to `commands`
    // as WM_COMMAND messages; the box closes only when that window ends it.
    DialogWidget(const DialogResource& resource, CWnd* commands, QWidget* owner);

    const DialogBaseUnits& BaseUnits() const { return m_units; }
    // The first control that is a tab stop, if any.
    QWidget* FirstTabStop() const { return m_firstTabStop; }

    // Puts the box's middle over the owner's middle (the screen's without an
    // owner), then pushes it back inside the work area of that screen.
    void PlaceOverOwner();

    void reject() override;

private:
    void AddControl(const DialogControlResource& control);
    void SendCommand(int id);

    CWnd* m_commands = nullptr;
    DialogBaseUnits m_units{};
    QWidget* m_firstTabStop = nullptr;
};
