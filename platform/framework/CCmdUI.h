// The state of one user-interface element that a command update handler
// sets: a tool bar button, for example. Update handlers receive it through
// ON_UPDATE_COMMAND_UI entries.
#pragma once

#include "platform/framework/AfxDefs.h"

class CCmdTarget;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    // Every element a command update enables passes here; inline, as the
    // elements' own Enable call it first.
    virtual void Enable(BOOL bOn = TRUE) { m_bEnableChanged = TRUE; }
    virtual void SetCheck(int nCheck = 1); // 0 raised, 1 pressed in, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
    virtual void SetText(LPCSTR lpszText) { }
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget for the element's state. An element whose command has
    // an update handler gets what the handler sets; when the handler does
    // not set the enabled state, or there is no update handler, the element
    // is enabled if the command has a handler and, with
    // bDisableIfNoHndler, disabled if it has none.
    void DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    // The two halves of DoUpdate: routes the update to its handler, TRUE
    // when the handler set the enabled state; and whether the command has
    // a handler on pTarget's route.
    BOOL RunUpdateHandler(CCmdTarget* pTarget);
    static BOOL HasHandler(CCmdTarget* pTarget, UINT nID);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CWnd* m_pOther = nullptr; // the control (tool bar) that holds the element
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    // An update routed on past a stop whose handler already ran.
    CCmdTarget* m_pRoutedPast = nullptr;
};
