// The windowing layer seen from the session host: starting the desktop,
// feeding input, the idle hook through which input arrives, the clock,
// and the state that the front ends and the state dump show.
#pragma once

#include "platform/kernel/Module.h"
#include "platform/kernel/Types.h"

#include <functional>
#include <string>

namespace user {

// Creates the desktop window over the whole display (which gdi must have
// created). The desktop paints COLOR_BACKGROUND.
bool startSession();
// Destroys every window and forgets all windowing state.
void endSession();
// From now on every message loop ends: GetMessage returns FALSE.
void requestSessionEnd();
bool sessionEnding();

// Called by GetMessage and WaitMessage when every queue is empty, no
// window waits to be painted and the idle handlers have run. The hook
// feeds input (a script line, front end events) and returns; when it
// returns false the session ends.
void setIdleHook(std::function<bool()> hook);

// Called when a program sets the wait cursor: it is about to work without
// taking messages, so whoever shows the screen shows it, with that
// cursor, now. One hook; null removes it, and so does endSession.
void setBusyCursorHook(std::function<void()> hook);

// Per-task idle work (the framework's tool bar updates), run before the
// idle hook in every loop, whichever task's loop waits.
void setTaskIdleHandler(uint32_t taskId, std::function<void()> handler);

// Dispatches until idle: every queued message, then the paints, then the
// idle handlers. The session's own loop uses it when no program's loop
// runs, and after every script command.
void runUntilIdle();

enum class MouseButton { Left, Right, Middle };
enum class ButtonAction { Press, Release };
enum class KeyAction { Press, Release };

// Input in screen pixels. Each is turned into messages when it is taken
// from the queue, so the capture at that moment decides who gets it. An
// event carries the clock's time when it is injected; injecting does not
// advance the clock. The cursor moves at once and stays on the screen.
void injectMouseMove(int x, int y);
void injectMouseButton(MouseButton button, ButtonAction action, int x, int y);
void injectKey(UINT virtualKey, KeyAction action);
void injectChar(uint32_t codePoint);

// The virtual clock in milliseconds (message times, double clicks).
DWORD clock();
void setClock(DWORD milliseconds);
void advanceClock(DWORD milliseconds);

struct CursorState {
    int x = 0;
    int y = 0;
    int showCount = 0;
    bool visible = true;
    HCURSOR shape = nullptr;
    std::string shapeName; // resource id as text, "arrow", "cross", "wait", "none"
    const kernel::CursorImage* image = nullptr; // null when no cursor shows
};
CursorState cursorState();

int beepCount();

// How many window classes are registered, the system's own included.
size_t registeredClassCount();

// The task that created a window (0 for the desktop).
uint32_t windowTask(HWND window);

}
