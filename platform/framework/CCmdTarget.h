// The base of every class that receives messages and commands through a
// message map, and the owner of the wait cursor.
#pragma once

#include "platform/framework/CObject.h"
#include "platform/framework/MessageMap.h"

// Filled by OnCmdMsg when it is only asked whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command (nCode CN_COMMAND or a control notification) or a
    // command update (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) to this
    // object's map. With pHandlerInfo, only looks: TRUE when a handler
    // exists, which is then described there and not called.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor shows from the first BeginWaitCursor until as many
    // EndWaitCursor calls; the cursor of before comes back then.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // The first entry of the map chain (this class first) for a message,
    // or for a command with its code and id; NULL when there is none.
    // Every message a window gets asks this, so it is inline.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
    {
        return FindMessageEntry(GetMessageMap(), nMessage, nCode, nID);
    }
    // Calls the entry's handler on this object.
    void CallHandler(const AFX_MSGMAP_ENTRY* pEntry, AFX_MSGCALL& call) { pEntry->pfn(this, call); }

protected:
    // The same, on the chain from `map`, for a caller that holds it already.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
    {
        if (map && map->windowMessages.answers(nMessage))
            return map->windowMessages.entryFor(nMessage);
        return findAnsweredEntry(map, nMessage, nCode, nID);
    }

private:
    // The commands and the messages from WM_USER on, whose answers are
    // kept as they are asked.
    static const AFX_MSGMAP_ENTRY* findAnsweredEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The wait cursor count of the task that runs now.
void AFXAPI AfxDoWaitCursor(int nCode); // 1 begin, -1 end, 0 restore
