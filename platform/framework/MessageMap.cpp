/*
 * Builds the table that tells which entry of a message map chain answers each window message below
 * WM_USER, and unpacks message parameters for the handlers. The constructor gathers entries from
 * the map and then its bases into slots, and turns the slots into one-byte routes once the whole
 * chain has fitted. The free functions keep no state.
 */
#include "platform/framework/MessageMap.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/CWnd.h"

namespace afx {

WindowMessageIndex::WindowMessageIndex(const AFX_MSGMAP* (*pfnGetBaseMap)(), const AFX_MSGMAP_ENTRY* lpEntries)
{
    // The chain is walked as a search walks it, so the first entry that
    // names a message is the one kept.
    bool complete = add(lpEntries);
    for (const AFX_MSGMAP* map = pfnGetBaseMap ? pfnGetBaseMap() : nullptr; map && complete;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        complete = add(map->lpEntries);
    m_bMade = complete;
    // Without this step m_routes stays all zero, which is FullWay, so a chain that did not fit is
    // still searched.
    if (m_bMade)
        makeRoutes();
}

const uint8_t* WindowMessageIndex::fullWayRoutes()
{
    // Zero-filled, so it depends on FullWay being 0.
    static const uint8_t routes[WM_USER] {};
    static_assert(FullWay == 0);
    return routes;
}

void WindowMessageIndex::makeRoutes()
{
    for (UINT message = 0; message < WM_USER; ++message) {
        // Control colour messages all read the slot of WM_CTLCOLOR.
        uint8_t slot = m_slots[entryKeyOf(message)];
        if (isHandledBeforeTheMap(message))
            m_routes[message] = FullWay;
        else
            m_routes[message] = slot ? static_cast<uint8_t>(FirstEntryRoute + slot - 1) : ToDefault;
    }
}

bool WindowMessageIndex::add(const AFX_MSGMAP_ENTRY* entries)
{
    for (const AFX_MSGMAP_ENTRY* entry = entries; entry->pfn; ++entry) {
        UINT message = entry->nMessage;
        // The range test must come first, as m_slots has only WM_USER elements. A filled slot
        // belongs to an earlier entry, which wins.
        if (message >= WM_USER || message == WM_COMMAND || m_slots[message])
            continue;
        // A 65th distinct message gives up the whole index; repeated ones take no room.
        if (m_nEntries == MaxEntries)
            return false;
        m_entries[FirstEntryRoute + m_nEntries++] = entry;
        // The count has already grown: the first entry sits at place 2 and gets slot 1, leaving 0
        // for none.
        m_slots[message] = static_cast<uint8_t>(m_nEntries);
    }
    return true;
}

namespace {

    HWND windowOf(uintptr_t value)
    {
        return reinterpret_cast<HWND>(value);
    }

}

LPCREATESTRUCT createStructOf(const AFX_MSGCALL& call)
{
    return reinterpret_cast<LPCREATESTRUCT>(call.lParam);
}

CWnd* windowOfWParam(const AFX_MSGCALL& call)
{
    return CWnd::FromHandle(windowOf(call.wParam));
}

CDC* dcOfWParam(const AFX_MSGCALL& call)
{
    return CDC::FromHandle(reinterpret_cast<HDC>(call.wParam));
}

void ctlColorArgs(const AFX_MSGCALL& call, CDC*& pDC, CWnd*& pWnd, UINT& nCtlColor)
{
    pDC = CDC::FromHandle(reinterpret_cast<HDC>(call.wParam));
    pWnd = CWnd::FromHandle(windowOf(static_cast<uintptr_t>(call.lParam)));
    // The offset is the control type: WM_CTLCOLORMSGBOX gives 0, WM_CTLCOLORSTATIC 6.
    nCtlColor = call.message >= WM_CTLCOLORMSGBOX && call.message <= WM_CTLCOLORSTATIC
        ? static_cast<UINT>(call.message - WM_CTLCOLORMSGBOX)
        : CTLCOLOR_DLG;
}

LRESULT brushResult(HBRUSH brush)
{
    return reinterpret_cast<LRESULT>(brush);
}

void scrollArgs(const AFX_MSGCALL& call, UINT& nSBCode, UINT& nPos, CScrollBar*& pScrollBar)
{
    nSBCode = LOWORD(call.wParam);
    nPos = HIWORD(call.wParam);
    pScrollBar = static_cast<CScrollBar*>(CWnd::FromHandle(windowOf(static_cast<uintptr_t>(call.lParam))));
}

void activateArgs(const AFX_MSGCALL& call, UINT& nState, CWnd*& pWndOther, BOOL& bMinimized)
{
    nState = LOWORD(call.wParam);
    bMinimized = HIWORD(call.wParam) != 0;
    pWndOther = CWnd::FromHandle(windowOf(static_cast<uintptr_t>(call.lParam)));
}

MINMAXINFO* minMaxInfoOf(const AFX_MSGCALL& call)
{
    return reinterpret_cast<MINMAXINFO*>(call.lParam);
}

}
