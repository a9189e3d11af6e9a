/*
 * Defers New to the base class and keeps no data of its own: Serialize leaves the archive
 * untouched in both directions.
 */
#include "app/CTekRumPalvoDoc.h"

IMPLEMENT_DYNCREATE(CTekRumPalvoDoc, CDocument)

BEGIN_MESSAGE_MAP(CTekRumPalvoDoc, CDocument)
END_MESSAGE_MAP()

CTekRumPalvoDoc::CTekRumPalvoDoc() = default;
CTekRumPalvoDoc::~CTekRumPalvoDoc() = default;

BOOL CTekRumPalvoDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    return TRUE;
}

void CTekRumPalvoDoc::Serialize(CArchive&) {}
