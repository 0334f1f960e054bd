// The one message queue of the session, shared by every task and every
// loop: posted messages in order, then raw input, then WM_PAINT for the
// windows that wait for it. When all are empty the idle work runs, then
// the session's idle hook, which feeds input.
#pragma once

#include "platform/user/Fifo.h"
#include "platform/user/InputRouter.h"
#include "platform/user/Repaint.h"

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace user {

class MessageQueue {
public:
    // Asked on every message and every look at the clock, so it is inline.
    static MessageQueue& the() { return s_queue; }

    void post(const MSG& message) { m_posted.push_back(message); }
    void postInput(const InputEvent& event) { m_input.emplace_back(event); }
    // Takes the next message that passes the filters. Mostly a loop asks
    // with no filter and nothing posted: then only the input and the
    // windows waiting for paint are looked at, without a call for either
    // when nothing waits.
    bool take(MSG& out, HWND filter, UINT first, UINT last, bool remove)
    {
        if (filter || first || last || !m_posted.empty())
            return takeFiltered(out, filter, first, last, remove);
        if (!m_input.empty() && takeInput(out, 0, 0, remove))
            return true;
        return paintMessage(out, windowNeedingPaint(nullptr));
    }
    bool hasWork() const;
    // Runs the idle work, or when it has run since the last message, the
    // idle hook.
    void waitForWork();
    void runIdleHandlers();
    void forgetWindow(HWND window);

    void quit(uint32_t task, int exitCode);
    bool hasQuit(uint32_t task) const { return !m_quits.empty() && quitOf(task); }
    int exitCode(uint32_t task) const;
    void forgetTask(uint32_t task);

    void setIdleHook(std::function<bool()> hook);
    void setTaskIdleHandler(uint32_t task, std::function<void()> handler);
    void requestSessionEnd() { m_sessionEnding = true; }
    bool sessionEnding() const { return m_sessionEnding; }
    void noteDispatched(const MSG& message)
    {
        m_lastTime = message.time;
        m_lastPoint = message.pt;
        if (message.message != WM_PAINT)
            m_idleDue = true;
    }
    bool idleDue() const { return m_idleDue; }

    DWORD clock() const { return m_clock; }
    void setClock(DWORD value) { m_clock = value; }
    void advanceClock(DWORD by) { m_clock += by; }
    DWORD lastMessageTime() const { return m_lastTime; }
    POINT lastMessagePoint() const { return m_lastPoint; }

    void reset();

private:
    using IdleHandler = std::unique_ptr<std::function<void()>>;

    bool takeFiltered(MSG& out, HWND filter, UINT first, UINT last, bool remove);
    // WM_PAINT for the window, when there is one.
    bool paintMessage(MSG& out, Window* window) const
    {
        if (!window)
            return false;
        out = { window->handle, WM_PAINT, 0, 0, m_clock, {} };
        return true;
    }
    bool takePosted(MSG& out, Window* filterWindow, UINT first, UINT last, bool remove);
    bool takeInput(MSG& out, UINT first, UINT last, bool remove);
    void retireIdleHandler(IdleHandler handler);

    struct Quit {
        uint32_t task = 0;
        int exitCode = 0;
    };
    const Quit* quitOf(uint32_t task) const;

    // Made before any code runs, so that asking for it tests no guard. The
    // session's end empties it, so that at exit it frees only its storage.
    static constinit MessageQueue s_queue;

    // An event as it came, or once translated, only the message it made.
    using QueuedInput = std::variant<InputEvent, MSG>;
    Fifo<MSG> m_posted;
    Fifo<QueuedInput> m_input;
    // In the order of their tasks.
    std::vector<Quit> m_quits;
    struct TaskIdleHandler {
        uint32_t task = 0;
        // A place of its own, so that the handler runs where it lies and
        // stays there while it runs, whatever the list does meanwhile.
        IdleHandler handler;
    };
    // In the order of their tasks.
    std::vector<TaskIdleHandler> m_idleHandlers;
    // Handlers taken out of the list while idle work runs: one of them may
    // be running still, so they go when the outermost round is over.
    std::vector<IdleHandler> m_retiredIdleHandlers;
    int m_idleDepth = 0;
    std::optional<std::function<bool()>> m_idleHook;
    bool m_sessionEnding = false;
    bool m_idleDue = true;
    DWORD m_clock = 0;
    DWORD m_lastTime = 0;
    POINT m_lastPoint {};
};

}
