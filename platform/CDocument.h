#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/CCmdTarget.h"
#include "platform/base/FileIdentity.h"

class CArchive;
class CDocTemplate;
class CView;

// A document: its title, its file (bytes, as the file system names it), the
// modified flag, its template and its views; and the framework's Save, Save
// As and Close commands.
class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const std::string& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const std::string& GetPathName() const { return m_strPathName; }
    // The title is the program's text (CP932); the path is file-system bytes.
    // The path becomes the full path, the title its file name; with
    // bAddToMRU the path also goes to the front of the recent-file list.
    virtual void SetPathName(const std::string& path, BOOL bAddToMRU = TRUE);

    virtual BOOL IsModified() { return m_bModified ? TRUE : FALSE; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified != FALSE; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& GetViews() const { return m_views; }

    virtual BOOL OnNewDocument();
    // Opening and saving report their own failures with the file-error
    // message; a failed open leaves the document as it was.
    virtual BOOL OnOpenDocument(const std::string& path);
    virtual BOOL OnSaveDocument(const std::string& path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);

    // Saves under lpszPathName, or, when it is null or empty, under a name
    // chosen in the save-as dialog. bReplace makes the saved file the
    // document's file. FALSE when cancelled or failed.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // Save: rewrites the document's file, or asks for a name first when there
    // is none to rewrite safely.
    virtual BOOL DoFileSave();

    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();

    // Commands go to the document's own map, then to its template.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly = false) override;

    bool m_bAutoDelete = true;

protected:
    friend class CDocTemplate;
    // The rest of a save once the file is written (error 0) or has failed
    // (reported with the file-error message).
    BOOL FinishSave(const std::string& path, int error);

    std::string m_strTitle;
    std::string m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_views;
    bool m_bModified = false;

private:
    // The file the user agreed to replace in the save-as dialog just now, if
    // the chosen name held one; OnSaveDocument empties no other.
    std::optional<FileIdentity> m_replaceAgreed;
    // Set by OnSaveDocument when a file the user was not asked about had
    // taken the name: the dialog comes again instead of an error.
    bool m_nameTakenMeanwhile = false;

    DECLARE_MESSAGE_MAP()
};
