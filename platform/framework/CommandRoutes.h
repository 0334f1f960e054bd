// What a command target's routing answers for the commands of a row of
// elements (a tool bar's buttons), which the idle updates ask on every
// turn of the loop: whether a command has an update handler anywhere on
// its route, and whether it has a handler. Message maps are static tables,
// so an answer holds while the target and the element's command are the
// same; it is asked again when either changes.
#pragma once

#include "platform/framework/AfxDefs.h"
#include "platform/framework/CCmdUI.h"

#include <cstddef>
#include <vector>

class CCmdTarget;

namespace afx {

struct CommandRoute {
    UINT nID = 0;
    bool known = false;
    bool hasUpdateHandler = false;
    bool hasHandler = false;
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

private:
    const CommandRoute& askRoute(CCmdTarget* target, size_t index, CCmdUI& state);

    CCmdTarget* m_target = nullptr;
    std::vector<CommandRoute> m_routes;
};

}
