/*
 * Delivers messages to window procedures, counting the sends in progress that cross from one task
 * into another, and trades procedures for 32-bit tokens and back. The depth counter and the token
 * list are function-local statics shared by all callers. A token is TokenBase plus the procedure's
 * place in the list, so it keeps its meaning until the list is cleared.
 */
#include "platform/user/Dispatch.h"

#include "platform/kernel/Module.h"

#include <vector>

namespace user {

namespace {

    constexpr uintptr_t TokenBase = 0x7E000000;
    constexpr uintptr_t TokenLimit = 0x7F000000;

    std::vector<WNDPROC>& tokens()
    {
        static std::vector<WNDPROC> list;
        return list;
    }

    int& foreignSendDepth()
    {
        static int depth = 0;
        return depth;
    }

}

LRESULT sendTo(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = windowFromHandle(handle);
    return window ? sendTo(*window, message, wParam, lParam) : 0;
}

LRESULT sendTo(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The running id is 0 or names a task, and a window's task is the one
    // that made it: comparing the ids answers without finding the task.
    bool foreign = window.task != kernel::runningTaskId();
    if (foreign)
        ++foreignSendDepth();
    // The procedure may send again from inside this call, so the depth is a count and not a flag.
    LRESULT result = callWindow(window, message, wParam, lParam);
    if (foreign)
        --foreignSendDepth();
    return result;
}

bool insideSendFromOtherTask()
{
    return foreignSendDepth() > 0;
}

LONG procToken(WNDPROC proc)
{
    if (!proc)
        return 0;
    auto& list = tokens();
    // A procedure already listed keeps its token: the second one listed stays 0x7E000001 however
    // often it is asked for.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == proc)
            return static_cast<LONG>(TokenBase + i);
    }
    list.push_back(proc);
    return static_cast<LONG>(TokenBase + list.size() - 1);
}

WNDPROC procFromToken(LONG token)
{
    auto value = static_cast<uintptr_t>(static_cast<uint32_t>(token));
    if (value < TokenBase || value >= TokenLimit)
        return nullptr;
    size_t index = value - TokenBase;
    auto& list = tokens();
    return index < list.size() ? list[index] : nullptr;
}

WNDPROC resolveProc(WNDPROC procOrToken)
{
    auto value = reinterpret_cast<uintptr_t>(procOrToken);
    // A value in the token range without an entry gives null, not the value itself.
    if (value >= TokenBase && value < TokenLimit)
        return procFromToken(static_cast<LONG>(value));
    return procOrToken;
}

void forgetProcTokens()
{
    tokens().clear();
}

}
