#pragma once

#include "platform/CWnd.h"

class CDataExchange;
class DialogWidget;

// A modal dialog box built from a dialog template of the resources. While it
// is open its owner, the main window unless another is given, takes no input;
// every other message goes on being handled (timers, repaints).
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Shows the box and returns once it has been closed, with the result given
    // to EndDialog; -1 when the template does not exist.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // Runs DoDataExchange in the given direction; FALSE when validation failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Called once the controls exist, before the box is shown: fills them
    // (UpdateData(FALSE)). TRUE gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // OK (the button, or Enter): takes the controls' data, then ends with IDOK.
    virtual void OnOK();
    // Cancel (Esc, the close box, the window system's close): ends with IDCANCEL.
    virtual void OnCancel();

private:
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    DialogWidget* m_pDialogWidget = nullptr;  // while DoModal runs
    bool m_bEnded = false;
    int m_nModalResult = -1;

    DECLARE_MESSAGE_MAP()
};
