/*
 * Keeps one record per task id in a table that owns them, made on first request and removed by
 * AfxReleaseTaskState. Look-ups go through findState, which tries g_lastState before the table and
 * leaves what it finds there for the inline functions of the header. Release has to clear every
 * remembered pointer to a record before the table deletes it.
 */
#include "platform/framework/AfxTaskState.h"

#include "platform/framework/AttachedWindows.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CGdiObject.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/HandleMaps.h"
#include "platform/kernel/Module.h"
#include "platform/user/Session.h"

#include <map>
#include <memory>

AfxTaskState* afx::detail::g_lastState = nullptr;

namespace {

using afx::detail::g_lastState;

struct StateDeleter {
    void operator()(AfxTaskState* state) const
    {
        // The record holds its handle maps by plain pointer, so they are freed here and not by the
        // record itself.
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

AfxTaskState* findState(uint32_t taskId)
{
    if (g_lastState && g_lastState->taskId == taskId)
        return g_lastState;
    auto& map = states();
    auto it = map.find(taskId);
    if (it == map.end())
        return nullptr;
    g_lastState = it->second.get();
    return g_lastState;
}

AfxTaskState& stateOf(uint32_t taskId)
{
    if (AfxTaskState* known = findState(taskId))
        return *known;
    auto state = std::unique_ptr<AfxTaskState, StateDeleter>(new AfxTaskState);
    state->taskId = taskId;
    state->maps = new afx::HandleMaps;
    AfxTaskState& result = *state;
    // Moving the pointer leaves the record where it is, so `result` stays good. g_lastState is not
    // set here; the next findState for this id does that.
    states().emplace(taskId, std::move(state));
    return result;
}

}

AfxTaskState& afx::detail::taskStateOfRunningTask()
{
    return stateOf(runningTaskId());
}

AfxTaskState* afx::detail::findTaskStateInTable(uint32_t taskId)
{
    return findState(taskId);
}

AfxTaskState& AfxTaskStateOfWindow(HWND hWnd)
{
    // A NULL window, or one whose task has no record, falls back to the running task; no record is
    // made for the owner.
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
    // Temporaries are only deleted at depth 0, and a task may end with handlers still counted.
    state.nDispatchDepth = 0;
    afx::deleteTemporaryObjects(state);
    if (state.hDlgBkBrush)
        ::DeleteObject(state.hDlgBkBrush);
    if (g_lastState == &state)
        g_lastState = nullptr;
    // Remembered windows point at this record, so they go before the erase that deletes it.
    afx::AttachedWindows::the().forgetTask(state);
    map.erase(it);
}

namespace afx {

void deleteTemporaryWrappers(HandleMaps& maps)
{
    // Window and context wrappers carry state that a program may have
    // set, so they go; graphic object wrappers hold nothing but their
    // handle and are kept for the next loan (SelectObject hands back a
    // wrapper of the stock pen for every line drawn on a fresh context).
    maps.windows.deleteTemporaries([](CWnd& wnd) { wnd.m_hWnd = nullptr; }, SpareWrappers::Drop);
    maps.dcs.deleteTemporaries(
        [](CDC& dc) {
            dc.m_hDC = nullptr;
            dc.m_hAttribDC = nullptr;
        },
        SpareWrappers::Drop);
    maps.objects.deleteTemporaries([](CGdiObject& object) { object.m_hObject = nullptr; }, SpareWrappers::Keep);
}

}
