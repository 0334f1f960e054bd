#include "platform/framework/AfxTaskState.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CGdiObject.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/HandleMaps.h"
#include "platform/kernel/Module.h"
#include "platform/user/Session.h"

#include <map>
#include <memory>

namespace {

struct StateDeleter {
    void operator()(AfxTaskState* state) const
    {
        delete state->maps;
        delete state;
    }
};

std::map<uint32_t, std::unique_ptr<AfxTaskState, StateDeleter>>& states()
{
    static std::map<uint32_t, std::unique_ptr<AfxTaskState, StateDeleter>> map;
    return map;
}

uint32_t runningTaskId()
{
    kernel::Task* task = kernel::currentTask();
    return task ? task->id : 0;
}

AfxTaskState& stateOf(uint32_t taskId)
{
    auto& map = states();
    auto it = map.find(taskId);
    if (it != map.end())
        return *it->second;
    auto state = std::unique_ptr<AfxTaskState, StateDeleter>(new AfxTaskState);
    state->taskId = taskId;
    state->maps = new afx::HandleMaps;
    AfxTaskState& result = *state;
    map.emplace(taskId, std::move(state));
    return result;
}

}

AfxTaskState& AfxGetTaskState()
{
    return stateOf(runningTaskId());
}

AfxTaskState* AfxFindTaskState(uint32_t taskId)
{
    auto& map = states();
    auto it = map.find(taskId);
    return it == map.end() ? nullptr : it->second.get();
}

AfxTaskState& AfxTaskStateOfWindow(HWND hWnd)
{
    uint32_t owner = hWnd ? user::windowTask(hWnd) : 0;
    if (owner != 0) {
        if (AfxTaskState* state = AfxFindTaskState(owner))
            return *state;
    }
    return AfxGetTaskState();
}

void AfxReleaseTaskState(uint32_t taskId)
{
    auto& map = states();
    auto it = map.find(taskId);
    if (it == map.end())
        return;
    AfxTaskState& state = *it->second;
    state.nDispatchDepth = 0;
    afx::deleteTemporaryObjects(state);
    if (state.hDlgBkBrush)
        ::DeleteObject(state.hDlgBkBrush);
    map.erase(it);
}

namespace afx {

void deleteTemporaryObjects(AfxTaskState& state)
{
    if (state.nDispatchDepth > 0)
        return;
    HandleMaps& maps = mapsOf(state);
    maps.windows.deleteTemporaries([](CWnd& wnd) { wnd.m_hWnd = nullptr; });
    maps.dcs.deleteTemporaries([](CDC& dc) {
        dc.m_hDC = nullptr;
        dc.m_hAttribDC = nullptr;
    });
    maps.objects.deleteTemporaries([](CGdiObject& object) { object.m_hObject = nullptr; });
}

}
