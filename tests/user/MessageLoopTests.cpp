// One queue for every task and every loop: nested loops, quitting per
// task, idle work and the session's idle hook.
#include "UserTestSupport.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Module.h"

#include <functional>
#include <memory>
#include <string>

using namespace usertest;

namespace {

// Drives the message loops of two tasks and the idle work that runs when the queue is empty. The
// first test starts two programs whose windows share loopProc; posted messages make one loop run
// inside the other, and g_events records the order in which handlers run and loops end. The entry
// functions hand their task ids and windows to loopProc and to the test through globals, so
// outerEntry must start the inner task before it posts to that window. The other tests work on the
// session directly, with idle handlers, the idle hook, injected input and PeekMessage.
class MessageLoop : public UserSession { };

constexpr UINT Nest = WM_USER + 1;
constexpr UINT QuitOuter = WM_USER + 2;
constexpr UINT QuitInner = WM_USER + 3;

std::vector<std::string> g_events;
HWND g_outerWindow = nullptr;
HWND g_innerWindow = nullptr;
uint32_t g_outerTask = 0;
uint32_t g_innerTask = 0;

uint32_t taskNow()
{
    kernel::Task* task = kernel::currentTask();
    return task ? task->id : 0;
}

int runLoop(const char* name)
{
    MSG msg;
    // GetMessage returns zero for WM_QUIT and leaves that message in msg, so wParam below is the
    // value given to PostQuitMessage: 3 is logged as "inner ended 3".
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    g_events.push_back(std::string(name) + " ended " + std::to_string(msg.wParam));
    return static_cast<int>(msg.wParam);
}

LRESULT loopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case Nest:
        // The outer task's loop takes this message, but the window belongs to the inner task; the
        // number logged shows which task is current while the handler runs, and the test expects
        // 2.
        g_events.push_back("nest in task " + std::to_string(taskNow() == g_innerTask ? 2 : 1));
        // The outer quit is posted first, so the inner loop dispatches it while still running. Its
        // 7 must wait for the outer loop, and the inner loop must go on until QuitInner gives it
        // 3.
        PostMessage(g_outerWindow, QuitOuter, 0, 0);
        PostMessage(g_innerWindow, QuitInner, 0, 0);
        runLoop("inner");
        return 0;
    case QuitOuter:
        g_events.push_back("quit outer in task " + std::to_string(taskNow() == g_outerTask ? 1 : 2));
        PostQuitMessage(7);
        return 0;
    case QuitInner:
        PostQuitMessage(3);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

HWND createLoopWindow()
{
    WNDCLASS wndClass {};
    wndClass.lpfnWndProc = loopProc;
    wndClass.hInstance = GetCurrentInstance();
    wndClass.lpszClassName = "Loop";
    RegisterClass(&wndClass);
    return CreateWindow("Loop", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetCurrentInstance(), nullptr);
}

int innerEntry(HINSTANCE, HINSTANCE, LPSTR, int)
{
    g_innerTask = taskNow();
    g_innerWindow = createLoopWindow();
    // Returns without a loop of its own; the task is started as Resident, and the test checks that
    // its window outlives this return.
    return 0;
}

int outerEntry(HINSTANCE, HINSTANCE, LPSTR, int)
{
    g_outerTask = taskNow();
    g_outerWindow = createLoopWindow();
    kernel::startTask("inner", innerEntry, SW_SHOW, kernel::TaskLifetime::Resident);
    // Relies on innerEntry having run to its end inside startTask, since that is what sets
    // g_innerWindow.
    PostMessage(g_innerWindow, Nest, 0, 0);
    return runLoop("outer");
}

void registerProgram(const char* name)
{
    auto module = std::make_shared<kernel::Module>();
    module->name = name;
    kernel::registerModule(module);
}

TEST_F(MessageLoop, NestedLoopsServeEveryTaskAndQuitPerTask)
{
    registerProgram("outer");
    registerProgram("inner");
    g_events.clear();
    // The hook logs to the same list, so the exact comparison below also shows that it did not run
    // while the loops still had messages.
    user::setIdleHook([] {
        g_events.push_back("idle hook");
        return false;
    });
    uint32_t outer = kernel::startTask("outer", outerEntry, SW_SHOW);
    // Checked straight after startTask, so both loops must have ended before that call returns.
    EXPECT_EQ(g_events,
        (std::vector<std::string> { "nest in task 2", "quit outer in task 1", "inner ended 3", "outer ended 7" }));
    EXPECT_EQ(kernel::taskById(outer)->result, 7);
    EXPECT_FALSE(IsWindow(g_outerWindow)) << "the ended task's windows are destroyed";
    EXPECT_TRUE(IsWindow(g_innerWindow));
    EXPECT_EQ(user::windowTask(g_innerWindow), g_innerTask);
    EXPECT_FALSE(user::sessionEnding());
}

TEST_F(MessageLoop, IdleWorkRunsBeforeTheHookAndTheHookFeedsInput)
{
    HWND window = create({ .x = 0, .y = 0, .width = 20, .height = 20 });
    user::runUntilIdle();
    std::vector<std::string> events;
    // With the queue empty, the idle work runs first and then the hook. The hook's first call
    // injects a press and returns true, so GetMessage delivers it; the second returns false, which
    // ends the session with WM_QUIT. That makes two rounds of "idle work", "hook".
    user::setTaskIdleHandler(0, [&] { events.push_back("idle work"); });
    int feeds = 0;
    user::setIdleHook([&] {
        events.push_back("hook");
        if (++feeds == 1) {
            user::injectMouseButton(user::MouseButton::Left, user::ButtonAction::Press, 5, 5);
            return true;
        }
        return false;
    });
    clearLog();
    MSG msg;
    std::vector<UINT> taken;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        taken.push_back(msg.message);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_TRUE(user::sessionEnding());
    EXPECT_EQ(events, (std::vector<std::string> { "idle work", "hook", "idle work", "hook" }));
    EXPECT_EQ(taken, (std::vector<UINT> { WM_LBUTTONDOWN }));
    // The loop has already taken one WM_QUIT; a second one here shows that the end of the session
    // is not used up by the first loop to see it.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT) << "every loop ends with the session";
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(MessageLoop, PeekWithoutRemovingKeepsTheMessageAndItsRouting)
{
    HWND left = create({ .x = 0, .y = 0, .width = 20, .height = 20 });
    HWND right = create({ .x = 30, .y = 0, .width = 20, .height = 20 });
    user::runUntilIdle();
    user::injectMouseMove(5, 5);
    MSG peeked;
    ASSERT_TRUE(PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(peeked.hwnd, left);
    // The capture would send new mouse input to the right window, but the waiting move was already
    // given to the left one by the peek, and must stay there.
    SetCapture(right);
    MSG taken;
    ASSERT_TRUE(PeekMessage(&taken, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(taken.hwnd, left) << "translated once, when first taken";
    EXPECT_EQ(taken.message, WM_MOUSEMOVE);
    EXPECT_FALSE(PeekMessage(&taken, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
}

// A handler may end or replace its own idle work, and the work of the tasks
// after it, while it runs: what it holds lives until it returns, and each
// round runs the handlers then set.
TEST_F(MessageLoop, IdleHandlersThatEndOrReplaceThemselvesWhileRunning)
{
    std::vector<std::string> events;
    const std::string held(64, 'x'); // kept apart from the handler's own storage
    // Clearing the entry from inside the handler must not free the captured string, whose size is
    // read afterwards.
    user::setTaskIdleHandler(1, [&events, held] {
        user::setTaskIdleHandler(1, nullptr);
        events.push_back("first ends, holding " + std::to_string(held.size()));
    });
    // Handler 3 is removed before its turn, so "third" is not logged. The replacement waits for
    // the second round instead of running in this one.
    user::setTaskIdleHandler(2, [&events, held] {
        user::setTaskIdleHandler(2, [&events] { events.push_back("second, replaced"); });
        user::setTaskIdleHandler(3, nullptr);
        events.push_back("second replaces itself, holding " + std::to_string(held.size()));
    });
    user::setTaskIdleHandler(3, [&events] { events.push_back("third"); });

    user::runUntilIdle();
    user::runUntilIdle();
    EXPECT_EQ(events,
        (std::vector<std::string> {
            "first ends, holding 64", "second replaces itself, holding 64", "second, replaced" }));
    // The replacement is still set and refers to the local events, so it has to go before the test
    // returns.
    user::setTaskIdleHandler(2, nullptr);
}

}
