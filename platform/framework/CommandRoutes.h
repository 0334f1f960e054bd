// What a command target's routing answers for the commands of a row of
// elements (a tool bar's buttons), which the idle updates ask on every
// turn of the loop: whether a command has an update handler anywhere on
// its route, which one the routing reaches first, and whether the command
// has a handler. Message maps are static tables, so an answer holds while
// the target and the element's command are the same; it is asked again
// when either changes.
#pragma once

#include "platform/framework/AfxDefs.h"
#include "platform/framework/CCmdTarget.h"
#include "platform/framework/CCmdUI.h"

#include <cstddef>
#include <vector>

namespace afx {

struct CommandRoute {
    UINT nID = 0;
    bool known = false;
    bool hasUpdateHandler = false;
    bool hasHandler = false;
    // The first update handler on the route and the object that holds it.
    AFX_CMDHANDLERINFO update { nullptr, nullptr };
};

class CommandRoutes {
public:
    // The route of the element at `index`, whose command is `state`'s id.
    const CommandRoute& routeOf(CCmdTarget* target, size_t index, CCmdUI& state)
    {
        if (target == m_target && index < m_routes.size()) {
            const CommandRoute& route = m_routes[index];
            if (route.known && route.nID == state.m_nID)
                return route;
        }
        return askRoute(target, index, state);
    }
    const CommandRoute& routeAt(size_t index) const { return m_routes[index]; }

    // Runs the update handler of a route that has one, as routing `state`
    // from `target` would, without searching the route again; TRUE when
    // the handler set the enabled state. Every idle round runs it for each
    // element with an update handler, so it is inline.
    static BOOL runUpdateHandler(const CommandRoute& route, CCmdTarget* target, CCmdUI& state)
    {
        state.m_bEnableChanged = FALSE;
        state.m_bContinueRouting = FALSE;
        AFX_MSGCALL call;
        call.message = WM_COMMAND;
        call.wParam = MAKELONG(state.m_nID, CN_UPDATE_COMMAND_UI);
        call.pExtra = &state;
        route.update.pTarget->CallHandler(route.update.pEntry, call);
        if (state.m_bContinueRouting)
            routeOnPast(route, target, state);
        return state.m_bEnableChanged;
    }

    // A full pass over the elements for `target` ended with every element
    // showing what its command decides, `changes` being the count of
    // element changes made other than by the updates. Until the target,
    // the choice of disabling or that count change, a round need only run
    // the update handlers of the elements that have one.
    void settle(CCmdTarget* target, BOOL bDisableIfNoHndler, unsigned changes, std::vector<size_t> updated);
    bool isSettled(CCmdTarget* target, BOOL bDisableIfNoHndler, unsigned changes) const
    {
        return m_settled && target == m_target && bDisableIfNoHndler == m_bSettledDisable && changes == m_settledAt;
    }
    const std::vector<size_t>& updated() const { return m_updated; }

private:
    const CommandRoute& askRoute(CCmdTarget* target, size_t index, CCmdUI& state);
    // The rest of the route, past the stop whose handler asked to go on.
    static void routeOnPast(const CommandRoute& route, CCmdTarget* target, CCmdUI& state);

    CCmdTarget* m_target = nullptr;
    std::vector<CommandRoute> m_routes;
    bool m_settled = false;
    BOOL m_bSettledDisable = FALSE;
    unsigned m_settledAt = 0;
    std::vector<size_t> m_updated; // the elements with an update handler, in order
};

}
