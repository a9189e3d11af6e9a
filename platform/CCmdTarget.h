#pragma once

#include "platform/CObject.h"
#include "platform/MessageMap.h"

class CCmdUI;

// Anything that can handle commands through its message map.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Offers a command (CN_COMMAND) or its update query (CN_UPDATE_COMMAND_UI,
    // with pCmdUI) to this target; classes that route further override it. With
    // bQueryOnly a command is not run, only looked for.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly = false);

    // The first entry for a window message in this class's map chain.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Looks for the command in this object's own map chain only.
    BOOL DispatchCommand(UINT nID, int nCode, CCmdUI* pCmdUI, bool bQueryOnly);
};

// Runs the update query for one command along a target's route and tells
// whether it is enabled: an update handler decides; without one, a command is
// enabled exactly when some target handles it.
bool QueryCommandEnabled(CCmdTarget& route, UINT nID);
