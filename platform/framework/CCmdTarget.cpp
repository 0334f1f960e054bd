/*
 * Finds the handler for a message or command in a chain of static message maps and routes commands
 * to it; it also counts wait cursors per task. A search walks from the given map through its base
 * maps, and findAnsweredEntry keeps each result in a small table per thread. OnCmdMsg then either
 * reports the entry found or calls its handler.
 */
#include "platform/framework/CCmdTarget.h"

#include "platform/framework/CCmdUI.h"
#include "platform/framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    // The entry with a null handler ends the table, and the null base map function ends the chain.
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
    // The starting map comes before its bases, so a derived class's entry hides a base entry for
    // the same message.
    for (const AFX_MSGMAP* map = first; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
            if (entry->nMessage != nMessage)
                continue;
            if (nMessage != WM_COMMAND)
                return entry;
            // Both ends of the id range count: an entry from 100 to 105 takes 100 and 105 but not
            // 106.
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
struct MessageEntryAnswer {
    const AFX_MSGMAP* map; // NULL: no answer kept here yet
    UINT message;
    UINT code;
    UINT id;
    const AFX_MSGMAP_ENTRY* entry;
};

constexpr size_t AnswerSlots = 1024;
// One table per thread, so answers are read and replaced without a lock.
thread_local MessageEntryAnswer t_answers[AnswerSlots];

size_t answerSlot(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
{
    size_t key = (reinterpret_cast<uintptr_t>(map) >> 4) ^ (size_t(nID) * 0x9E37u) ^ (size_t(nCode) << 5) ^ nMessage;
    // Folds higher bits into the low ten, then masks with 1023; the mask needs AnswerSlots to be a
    // power of two.
    return (key ^ (key >> 10)) & (AnswerSlots - 1);
}

[[gnu::noinline]] const AFX_MSGMAP_ENTRY* keepAnswer(
    MessageEntryAnswer& answer, const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
{
    // A search that found nothing is kept too, with a null entry, so it is not repeated.
    answer = { map, nMessage, nCode, nID, searchMapChain(map, nMessage, nCode, nID) };
    return answer.entry;
}

}

const AFX_MSGMAP_ENTRY* CCmdTarget::findAnsweredEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
{
    MessageEntryAnswer& answer = t_answers[answerSlot(map, nMessage, nCode, nID)];
    if (answer.map == map && answer.message == nMessage && answer.code == nCode && answer.id == nID)
        return answer.entry;
    // A null map is never stored, which keeps null free to mark an unused slot.
    return map ? keepAnswer(answer, map, nMessage, nCode, nID) : nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
    if (!entry)
        return FALSE;
    // With pHandlerInfo the caller only asks who would handle the command; nothing is called.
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
        // A target marked as routed past declines once without running its handler. The mark is
        // cleared, so its next turn is handled normally.
        if (cmdUI->m_pRoutedPast == this) {
            cmdUI->m_pRoutedPast = nullptr;
            return FALSE;
        }
        // Cleared before the call, so only a handler that sets it again makes this return FALSE
        // and lets routing go on.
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
        // Only the outermost wait saves the cursor; a nested one would save the wait cursor
        // itself. Two begins and two ends count 1, 2, 1, 0, and the saved cursor returns at 0.
        if (state.nWaitCursorCount++ == 0)
            state.hcurWaitRestore = previous;
    } else if (nCode < 0) {
        // An end without a begin is ignored, so the count cannot go below zero.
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

// In AfxDoWaitCursor code 0 leaves the count alone, so this call needs no matching EndWaitCursor.
void CCmdTarget::RestoreWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(0);
    else
        AfxDoWaitCursor(0);
}
