#include "platform/framework/CCmdUI.h"

#include "platform/framework/CCmdTarget.h"

void CCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
}

void CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    m_bEnableChanged = FALSE;
    pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info { nullptr, nullptr };
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
}
