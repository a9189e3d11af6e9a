/*
 * Runs a template-based box modally. DoModal builds the window, OnInitDialog fills it through
 * UpdateData, and the modal loop runs until EndDialog records a result and closes the widget. The
 * OK and Cancel commands reach EndDialog through the message map.
 */
#include "platform/CDialog.h"

#include <QApplication>

#include "platform/CDataExchange.h"
#include "platform/boxes/DialogWidget.h"
#include "platform/boxes/ModalOwner.h"
#include "platform/Resources.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    const DialogResource* resource = FindDialogResource(m_nIDTemplate);
    if (!resource || !QApplication::instance())
        return -1;

    // A fresh window for every opening; it goes when the box closes.
    DialogWidget widget(*resource, this, ModalOwnerWidget(m_pParentWnd));
    m_pDialogWidget = &widget;
    // Reset for each opening, because OnInitDialog may already call EndDialog; the modal loop is
    // then skipped and the recorded result returned.
    m_bEnded = false;
    m_nModalResult = -1;
    // FALSE from OnInitDialog means no default focus is set here, so a focus chosen by the
    // override stays.
    if (OnInitDialog())
        if (QWidget* first = widget.FirstTabStop())
            first->setFocus(Qt::OtherFocusReason);
    widget.PlaceOverOwner();

    // The toolkit's modal loop: the owner is blocked (its clicks and keys are
    // dropped), everything else of the program keeps running.
    const int shown = m_bEnded ? m_nModalResult : ExecModal(widget);
    // The widget is local to this call, so the pointer must not outlast it; EndDialog checks it
    // for null.
    m_pDialogWidget = nullptr;
    return m_bEnded ? m_nModalResult : shown;
}

void CDialog::EndDialog(int nResult)
{
    m_bEnded = true;
    m_nModalResult = nResult;
    if (m_pDialogWidget)
        m_pDialogWidget->done(nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
