// The message loop services: taking, posting, sending and dispatching.
#include "platform/kernel/Module.h"
#include "platform/user/Dispatch.h"
#include "platform/user/InputRouter.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Repaint.h"
#include "platform/user/SystemSettings.h"

using namespace user;

namespace {

// Zero stands for no current task, so a quit posted outside a task is filed and found under that
// number.
uint32_t currentTaskId()
{
    kernel::Task* task = kernel::currentTask();
    return task ? task->id : 0;
}

// The message has no window, and its exit code is 0 when the session is ending without a quit of
// this task.
void fillQuit(MSG* msg, uint32_t task)
{
    MessageQueue& queue = MessageQueue::the();
    *msg = {};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(queue.exitCode(task));
    msg->time = queue.clock();
}

}

// The quit is looked for before the queue, so messages still waiting are not handed out once the
// task has quit. The quit is not used up: each later call returns FALSE again.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return FALSE;
    MessageQueue& queue = MessageQueue::the();
    uint32_t task = currentTaskId();
    for (;;) {
        if (queue.sessionEnding() || queue.hasQuit(task)) {
            fillQuit(msg, task);
            return FALSE;
        }
        if (queue.take(*msg, window, filterMin, filterMax, true)) {
            queue.noteDispatched(*msg);
            return TRUE;
        }
        // One wait runs either the idle handlers or the hook, so several passes may go by before a
        // message turns up. A wait that ends the session is noticed at the top of the next pass.
        queue.waitForWork();
    }
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!msg)
        return FALSE;
    MessageQueue& queue = MessageQueue::the();
    // Unlike in GetMessage, waiting messages come before the quit, and an empty queue returns at
    // once without running idle work. Only a removed message changes what GetMessageTime and
    // GetMessagePos report.
    if (queue.take(*msg, window, filterMin, filterMax, remove & PM_REMOVE)) {
        if (remove & PM_REMOVE)
            queue.noteDispatched(*msg);
        return TRUE;
    }
    uint32_t task = currentTaskId();
    if (queue.sessionEnding() || queue.hasQuit(task)) {
        fillQuit(msg, task);
        return TRUE;
    }
    return FALSE;
}

BOOL WaitMessage()
{
    MessageQueue& queue = MessageQueue::the();
    while (!queue.hasWork()) {
        if (queue.sessionEnding() || queue.hasQuit(currentTaskId()))
            return FALSE;
        queue.waitForWork();
    }
    return TRUE;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is allowed and makes a message for the loop itself, which DispatchMessage
    // ignores. Any other handle must name an existing window.
    if (window && !windowFromHandle(window))
        return FALSE;
    MessageQueue& queue = MessageQueue::the();
    MSG msg { window, message, wParam, lParam, queue.clock(), {} };
    GetCursorPos(&msg.pt);
    queue.post(msg);
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return sendTo(window, message, wParam, lParam);
}

LONG DispatchMessage(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    Window* window = windowFromHandle(msg->hwnd);
    if (!window)
        return 0;
    // A window procedure's call keeps its window alive itself.
    if (msg->message != WM_PAINT)
        return static_cast<LONG>(callWindow(*window, msg->message, msg->wParam, msg->lParam));
    return static_cast<LONG>(dispatchPaint(window->keptAlive(), msg->wParam, msg->lParam));
}

// Every message of the loop passes here, and only key presses make
// characters: the rest are told apart without asking the router.
BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || !InputRouter::isKeyPress(*msg))
        return FALSE;
    MSG character;
    if (!InputRouter::the().characterFor(*msg, character))
        return FALSE;
    // Posted messages are taken before raw input, so the character reaches the loop ahead of the
    // next key event still waiting.
    MessageQueue::the().post(character);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    MessageQueue::the().quit(currentTaskId(), exitCode);
}

DWORD GetMessageTime()
{
    return MessageQueue::the().lastMessageTime();
}

DWORD GetMessagePos()
{
    POINT point = MessageQueue::the().lastMessagePoint();
    // Each coordinate is cut to 16 bits, x in the low word and y in the high one.
    return static_cast<DWORD>(MAKELONG(point.x, point.y));
}

DWORD GetTickCount()
{
    // This is the queue's own clock, which stands still until it is set or advanced.
    return MessageQueue::the().clock();
}

UINT GetDoubleClickTime()
{
    return DoubleClickTime;
}

BOOL InSendMessage()
{
    return insideSendFromOtherTask() ? TRUE : FALSE;
}

int16_t GetKeyState(int virtualKey)
{
    return InputRouter::the().keyState(virtualKey);
}

int16_t GetAsyncKeyState(int virtualKey)
{
    return InputRouter::the().asyncKeyState(virtualKey);
}
