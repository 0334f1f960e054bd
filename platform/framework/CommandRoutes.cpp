#include "platform/framework/CommandRoutes.h"

#include "platform/framework/CCmdTarget.h"
#include "platform/framework/CCmdUI.h"

namespace afx {

const CommandRoute& CommandRoutes::askRoute(CCmdTarget* target, size_t index, CCmdUI& state)
{
    if (target != m_target) {
        m_target = target;
        m_routes.clear();
    }
    if (index >= m_routes.size())
        m_routes.resize(index + 1);
    CommandRoute& route = m_routes[index];
    AFX_CMDHANDLERINFO update { nullptr, nullptr };
    route.nID = state.m_nID;
    route.known = true;
    route.hasUpdateHandler = target->OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, &update);
    route.hasHandler = CCmdUI::HasHandler(target, state.m_nID);
    return route;
}

}
