#include "platform/framework/CCmdTarget.h"

#include "platform/framework/CCmdUI.h"
#include "platform/framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, nullptr } };
    static const AFX_MSGMAP map = { nullptr, &entries[0] };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
            if (entry->nMessage != nMessage)
                continue;
            if (nMessage != WM_COMMAND)
                return entry;
            if (entry->nCode == nCode && nID >= entry->nID && nID <= entry->nLastID)
                return entry;
        }
    }
    return nullptr;
}

void CCmdTarget::CallHandler(const AFX_MSGMAP_ENTRY* pEntry, AFX_MSGCALL& call)
{
    pEntry->pfn(this, call);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (!entry)
        return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = entry;
        return TRUE;
    }
    AFX_MSGCALL call;
    call.message = WM_COMMAND;
    call.wParam = MAKELONG(nID, nCode);
    call.pExtra = pExtra;
    if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI && pExtra) {
        auto* cmdUI = static_cast<CCmdUI*>(pExtra);
        cmdUI->m_bContinueRouting = FALSE;
        CallHandler(entry, call);
        return !cmdUI->m_bContinueRouting;
    }
    CallHandler(entry, call);
    return TRUE;
}

void AFXAPI AfxDoWaitCursor(int nCode)
{
    AfxTaskState& state = AfxGetTaskState();
    if (nCode > 0) {
        HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        if (state.nWaitCursorCount++ == 0)
            state.hcurWaitRestore = previous;
    } else if (nCode < 0) {
        if (state.nWaitCursorCount == 0)
            return;
        if (--state.nWaitCursorCount == 0) {
            ::SetCursor(state.hcurWaitRestore);
            state.hcurWaitRestore = nullptr;
        }
    } else if (state.nWaitCursorCount > 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    }
}

void CCmdTarget::BeginWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
    else
        AfxDoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
    else
        AfxDoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(0);
    else
        AfxDoWaitCursor(0);
}
