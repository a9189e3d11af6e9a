#pragma once

#include "platform/CDocument.h"

// The document: it holds nothing, stores nothing and loads nothing; it exists
// so that New, Open and Save have a document to work on.
class CTekRumPalvoDoc : public CDocument {
    DECLARE_DYNCREATE(CTekRumPalvoDoc)
protected:
    CTekRumPalvoDoc();

public:
    ~CTekRumPalvoDoc() override;
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    DECLARE_MESSAGE_MAP()
};
