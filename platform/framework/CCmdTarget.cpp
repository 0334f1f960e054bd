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

namespace {

const AFX_MSGMAP_ENTRY* searchMapChain(const AFX_MSGMAP* first, UINT nMessage, UINT nCode, UINT nID)
{
    for (const AFX_MSGMAP* map = first; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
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

// Message maps are static tables, so what a search of a chain found, or
// that it found nothing, holds for the whole run. The idle updates of a
// tool bar ask the same questions of the same maps on every turn of the
// loop; the answers are kept in a small table indexed by a hash of the
// question, where a newer answer takes the place of an older one.
class MessageEntryCache {
public:
    const AFX_MSGMAP_ENTRY* find(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
    {
        Slot& slot = m_slots[indexOf(map, nMessage, nCode, nID)];
        if (slot.map != map || slot.message != nMessage || slot.code != nCode || slot.id != nID) {
            slot.map = map;
            slot.message = nMessage;
            slot.code = nCode;
            slot.id = nID;
            slot.entry = searchMapChain(map, nMessage, nCode, nID);
        }
        return slot.entry;
    }

private:
    static constexpr size_t SlotCount = 1024;

    struct Slot {
        const AFX_MSGMAP* map = nullptr; // none: the slot holds no answer yet
        UINT message = 0;
        UINT code = 0;
        UINT id = 0;
        const AFX_MSGMAP_ENTRY* entry = nullptr;
    };

    static size_t indexOf(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
    {
        uint64_t key = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(map)) >> 3)
            ^ (static_cast<uint64_t>(nMessage) << 7) ^ (static_cast<uint64_t>(nCode) << 23)
            ^ (static_cast<uint64_t>(nID) * 0x9E3779B1u);
        key ^= key >> 29;
        key *= 0xBF58476D1CE4E5B9ull;
        return static_cast<size_t>(key >> 54) & (SlotCount - 1);
    }

    Slot m_slots[SlotCount];
};

}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    const AFX_MSGMAP* map = GetMessageMap();
    if (!map)
        return nullptr;
    thread_local MessageEntryCache cache;
    return cache.find(map, nMessage, nCode, nID);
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
