/*
 * Refills a per-element route cache when routeOf finds no matching answer, and records when a full
 * pass has settled the row.
 */
#include "platform/framework/CommandRoutes.h"

namespace afx {

const CommandRoute& CommandRoutes::askRoute(CCmdTarget* target, size_t index, CCmdUI& state)
{
    // Answers belong to one target, so another one discards them all along with the settled state.
    if (target != m_target) {
        m_target = target;
        m_routes.clear();
        m_settled = false;
    }
    if (index >= m_routes.size())
        m_routes.resize(index + 1);
    CommandRoute& route = m_routes[index];
    route.nID = state.m_nID;
    route.known = true;
    route.update = { nullptr, nullptr };
    // Given a handler info to fill, OnCmdMsg reports the first handler instead of running it.
    route.hasUpdateHandler = target->OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, &route.update);
    route.hasHandler = CCmdUI::HasHandler(target, state.m_nID);
    return route;
}

void CommandRoutes::routeOnPast(const CommandRoute& route, CCmdTarget* target, CCmdUI& state)
{
    state.m_pRoutedPast = route.update.pTarget;
    target->OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
    state.m_pRoutedPast = nullptr;
}

void CommandRoutes::settle(CCmdTarget* target, BOOL bDisableIfNoHndler, unsigned changes, std::vector<size_t> updated)
{
    // Routes held for another target cannot back a settled row.
    m_settled = target == m_target;
    m_bSettledDisable = bDisableIfNoHndler;
    m_settledAt = changes;
    m_updated = std::move(updated);
}

}
