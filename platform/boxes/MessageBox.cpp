/*
 * Shows a modal message box or, while a writer is installed, hands it the text as a line and
 * answers without opening a window. Both paths decode and translate the text, then use the low
 * four bits of the type to tell OK/Cancel and Yes/No from a plain OK.
 */
#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <string>

#include "platform/boxes/ModalOwner.h"
#include "platform/ResourceLookup.h"
#include "platform/boxes/ApplicationRecord.h"
#include "platform/resources/TranslatedText.h"
#include "platform/text/ShiftJis.h"

namespace {

bool (*g_answerOnStandardOutput)(std::string_view) = nullptr;

int AnswerOnStandardOutput(LPCSTR lpszText, UINT nType)
{
    // A null text is treated as empty, so the writer still gets a newline.
    const QByteArray text = TranslatedText(DecodeShiftJis(lpszText ? lpszText : "")).toUtf8() + '\n';
    g_answerOnStandardOutput(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    // With nobody to ask, a question gets its declining answer. The mask drops the icon bits:
    // MB_YESNO | MB_ICONQUESTION is 0x24, which leaves 4, MB_YESNO, and so returns IDNO.
    switch (nType & 0x0F) {
    case MB_OKCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

QMessageBox::Icon IconFor(UINT nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::Warning;  // the exclamation mark, also when none is named
    }
}

}  // namespace

void AnswerMessageBoxesOnStandardOutput(bool (*write)(std::string_view line))
{
    // A null pointer brings the windows back.
    g_answerOnStandardOutput = write;
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT)
{
    if (g_answerOnStandardOutput)
        return AnswerOnStandardOutput(lpszText, nType);
    QWidget* owner = ModalOwnerWidget();

    QMessageBox box(owner);
    box.setWindowTitle(DecodeShiftJis(ApplicationTitle()));
    box.setText(TranslatedText(DecodeShiftJis(lpszText ? lpszText : "")));
    box.setIcon(IconFor(nType));
    // With an owner only that window and its ancestors are blocked; without one the box has to
    // block the whole application.
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    switch (nType & 0x0F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    ExecModal(box);
    // The toolkit's button codes are mapped back to the ID values callers compare against.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        // Escape on a box with only OK also counts as OK.
        return (nType & 0x0F) == MB_OKCANCEL ? IDCANCEL : IDOK;
    }
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    std::string text;
    LoadResourceString(nIDPrompt, text);
    return AfxMessageBox(text.c_str(), nType, nIDHelp);
}
