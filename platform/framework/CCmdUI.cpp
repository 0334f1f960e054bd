/*
 * Works out an element's enabled state by routing an update through the target's OnCmdMsg, then
 * falling back on whether the command has a handler.
 */
#include "platform/framework/CCmdUI.h"

#include "platform/framework/CCmdTarget.h"

void CCmdUI::SetCheck(int nCheck)
{
}

void CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!RunUpdateHandler(pTarget) && bDisableIfNoHndler)
        Enable(HasHandler(pTarget, m_nID));
}

BOOL CCmdUI::RunUpdateHandler(CCmdTarget* pTarget)
{
    // Cleared first, so that a TRUE left by an earlier update is not taken for this one's answer.
    m_bEnableChanged = FALSE;
    pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    return m_bEnableChanged;
}

BOOL CCmdUI::HasHandler(CCmdTarget* pTarget, UINT nID)
{
    AFX_CMDHANDLERINFO info { nullptr, nullptr };
    return pTarget->OnCmdMsg(nID, CN_COMMAND, nullptr, &info);
}
