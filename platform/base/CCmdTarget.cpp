/*
 * Dispatches commands and messages through linked handler tables. Each map holds an entry list
 * ended by a null pfn and may name a function returning its base's map. FindMessageEntry looks up
 * plain messages, while DispatchCommand runs a command's handler or merely probes for one.
 */
#include "platform/CCmdTarget.h"

#include "platform/CCmdUI.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root table is empty: its only entry is the terminator, and its null base function ends
    // every walk that reaches it.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
            if (e->nMessage == message && message != WM_COMMAND)
                return e;
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchCommand(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    // The derived class's own table comes before its base's: the first match wins.
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != WM_COMMAND || e->nCode != nCode || e->nID != nID)
                continue;
            if (!bQueryOnly)
                e->pfn(this, MessageArgs{WM_COMMAND, nID, 0, pCmdUI});
            // TRUE means that an entry matched, whether or not its handler ran.
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly)
{
    return DispatchCommand(nID, nCode, pCmdUI, bQueryOnly);
}

bool QueryCommandEnabled(CCmdTarget& route, UINT nID)
{
    CCmdUI ui(nID);
    // An update handler that set the state decides; otherwise the command is enabled exactly when
    // a CN_COMMAND entry exists, probed without running it.
    if (route.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui) && ui.m_enableChanged)
        return ui.m_enabled;
    return route.OnCmdMsg(nID, CN_COMMAND, nullptr, true) != FALSE;
}
