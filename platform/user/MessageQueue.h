// The one message queue of the session, shared by every task and every
// loop: posted messages in order, then raw input, then WM_PAINT for the
// windows that wait for it. When all are empty the idle work runs, then
// the session's idle hook, which feeds input.
#pragma once

#include "platform/user/InputRouter.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace user {

class MessageQueue {
public:
    // Asked on every message and every look at the clock, so it is inline.
    static MessageQueue& the()
    {
        static MessageQueue queue;
        return queue;
    }

    void post(const MSG& message);
    void postInput(const InputEvent& event);
    // Takes the next message that passes the filters.
    bool take(MSG& out, HWND filter, UINT first, UINT last, bool remove);
    bool hasWork() const;
    // Runs the idle work, or when it has run since the last message, the
    // idle hook.
    void waitForWork();
    void runIdleHandlers();
    void forgetWindow(HWND window);

    void quit(uint32_t task, int exitCode);
    bool hasQuit(uint32_t task) const { return m_quitTasks.contains(task); }
    int exitCode(uint32_t task) const;
    void forgetTask(uint32_t task);

    void setIdleHook(std::function<bool()> hook) { m_idleHook = std::move(hook); }
    void setTaskIdleHandler(uint32_t task, std::function<void()> handler);
    void requestSessionEnd() { m_sessionEnding = true; }
    bool sessionEnding() const { return m_sessionEnding; }
    void noteDispatched(const MSG& message);
    bool idleDue() const { return m_idleDue; }

    DWORD clock() const { return m_clock; }
    void setClock(DWORD value) { m_clock = value; }
    void advanceClock(DWORD by) { m_clock += by; }
    DWORD lastMessageTime() const { return m_lastTime; }
    POINT lastMessagePoint() const { return m_lastPoint; }

    void reset();

private:
    using IdleHandler = std::unique_ptr<std::function<void()>>;

    bool takePosted(MSG& out, Window* filterWindow, UINT first, UINT last, bool remove);
    bool takeInput(MSG& out, UINT first, UINT last, bool remove);
    void retireIdleHandler(IdleHandler handler);

    struct QueuedInput {
        InputEvent event;
        bool translated = false;
        MSG message {};
    };
    std::deque<MSG> m_posted;
    std::deque<QueuedInput> m_input;
    std::set<uint32_t> m_quitTasks;
    std::map<uint32_t, int> m_exitCodes;
    // Each handler has a place of its own, so that it runs where it lies
    // and stays there while it runs, whatever the map does meanwhile.
    std::map<uint32_t, IdleHandler> m_idleHandlers;
    // Handlers taken out of the map while idle work runs: one of them may
    // be running still, so they go when the outermost round is over.
    std::vector<IdleHandler> m_retiredIdleHandlers;
    int m_idleDepth = 0;
    std::function<bool()> m_idleHook;
    bool m_sessionEnding = false;
    bool m_idleDue = true;
    DWORD m_clock = 0;
    DWORD m_lastTime = 0;
    POINT m_lastPoint {};
};

}
