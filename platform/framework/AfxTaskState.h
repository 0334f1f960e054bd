// What the framework keeps for each running task of a program. All tasks
// run on one thread, and the second start of a program runs its entry as
// a new task while the first one's loop waits; each start therefore gets
// its own record, and everything that belongs to one start (its main
// window, its show command, its instance, its window and graphics handle
// maps, its dialog colours, its wait cursor, its idle work) lives here and
// never in the application object, which all starts of a program share.
#pragma once

#include "platform/framework/AfxDefs.h"
#include "platform/kernel/Module.h"

#include <cstdint>
#include <set>
#include <string>

namespace afx {
struct HandleMaps;
}

struct AfxTaskState {
    uint32_t taskId = 0; // 0: code that runs outside any task (set-up, tests)
    CWinApp* app = nullptr;

    HINSTANCE hInstance = nullptr;
    HINSTANCE hPrevInstance = nullptr;
    LPSTR lpCmdLine = nullptr;
    int nCmdShow = SW_SHOWNORMAL;
    CWnd* pMainWnd = nullptr;
    HINSTANCE hResource = nullptr; // AfxSetResourceHandle; NULL: the instance

    // SetDialogBkColor: the brush of dialog and message box backgrounds.
    HBRUSH hDlgBkBrush = nullptr;
    COLORREF crDlgBk = RGB(192, 192, 192);
    COLORREF crDlgText = RGB(0, 0, 0);

    int nWaitCursorCount = 0;
    HCURSOR hcurWaitRestore = nullptr;

    // Handlers of this task now on the call stack: temporary wrapper
    // objects are only deleted while none is.
    int nDispatchDepth = 0;
    bool bIdleRegistered = false;

    afx::HandleMaps* maps = nullptr; // owned; created with the record

    // The names of the window classes this start registered through the
    // framework, which end with it.
    std::set<std::string> classNames;
    std::string frameClassName;
};

namespace afx::detail {
// The record asked for last: nearly every question comes from the task
// that runs now, many times over for each message.
extern AfxTaskState* g_lastState;
AfxTaskState& taskStateOfRunningTask();
// AfxFindTaskState for a record other than the one asked for last.
AfxTaskState* findTaskStateInTable(uint32_t taskId);
}

namespace afx::detail {
// The record asked for last when it is the running task's, else NULL.
// The record asked for last belongs to a task that ran, so a match with
// the running task's id needs no look-up of the task.
inline AfxTaskState* lastStateIfRunning()
{
    AfxTaskState* last = g_lastState;
    return last && last->taskId != 0 && last->taskId == kernel::runningTaskId() ? last : nullptr;
}
}

// The record of the task that runs now (kernel::currentTask), created on
// first use; outside any task, the record of task 0.
inline AfxTaskState& AfxGetTaskState()
{
    if (AfxTaskState* last = afx::detail::lastStateIfRunning())
        return *last;
    return afx::detail::taskStateOfRunningTask();
}
// The record of a task, or NULL when it has none. Mostly the record asked
// for last: answered inline.
inline AfxTaskState* AfxFindTaskState(uint32_t taskId)
{
    AfxTaskState* last = afx::detail::g_lastState;
    if (last && last->taskId == taskId)
        return last;
    return afx::detail::findTaskStateInTable(taskId);
}
// The record of the task that created the window, else of the running task.
AfxTaskState& AfxTaskStateOfWindow(HWND hWnd);
// Forgets the record of a task that has ended.
void AfxReleaseTaskState(uint32_t taskId);
