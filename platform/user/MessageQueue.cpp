#include "platform/user/MessageQueue.h"

#include "platform/kernel/Module.h"
#include "platform/user/Repaint.h"

#include <algorithm>

namespace user {

namespace {

    bool inRange(UINT message, UINT first, UINT last)
    {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }

    bool rangeTakesInput(UINT first, UINT last)
    {
        if (first == 0 && last == 0)
            return true;
        auto overlaps = [&](UINT low, UINT high) { return first <= high && last >= low; };
        return overlaps(WM_KEYDOWN, WM_SYSCHAR + 2) || overlaps(WM_MOUSEFIRST, WM_MOUSELAST)
            || overlaps(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK);
    }

    bool belongsTo(HWND handle, Window* filter)
    {
        if (!filter)
            return true;
        Window* window = windowFromHandle(handle);
        return window && (window == filter || window->isDescendantOf(filter));
    }

}

void MessageQueue::reset()
{
    m_posted.clear();
    m_input.clear();
    m_quitTasks.clear();
    m_exitCodes.clear();
    for (auto& [task, handler] : m_idleHandlers)
        retireIdleHandler(std::move(handler));
    m_idleHandlers.clear();
    m_idleHook = nullptr;
    m_sessionEnding = false;
    m_idleDue = true;
    m_clock = 0;
    m_lastTime = 0;
    m_lastPoint = {};
}

void MessageQueue::post(const MSG& message)
{
    m_posted.push_back(message);
}

void MessageQueue::postInput(const InputEvent& event)
{
    m_input.push_back({ event });
}

bool MessageQueue::takeInput(MSG& out, UINT first, UINT last, bool remove)
{
    while (!m_input.empty()) {
        if (!m_input.front().translated) {
            // Translating may send messages whose handlers look at the
            // queue, so the event is out of it meanwhile; it goes back only
            // when it stays.
            QueuedInput entry { m_input.front().event };
            m_input.pop_front();
            if (!InputRouter::the().translate(entry.event, entry.message))
                continue;
            entry.translated = true;
            if (remove && inRange(entry.message.message, first, last)) {
                out = entry.message;
                return true;
            }
            m_input.push_front(entry);
        }
        const QueuedInput& entry = m_input.front();
        if (!inRange(entry.message.message, first, last))
            return false;
        out = entry.message;
        if (remove)
            m_input.pop_front();
        return true;
    }
    return false;
}

// Out of line, so that a loop that finds nothing posted sets up no walk.
[[gnu::noinline]] bool MessageQueue::takePosted(MSG& out, Window* filterWindow, UINT first, UINT last, bool remove)
{
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (!inRange(it->message, first, last) || (filterWindow && !belongsTo(it->hwnd, filterWindow)))
            continue;
        out = *it;
        if (remove)
            m_posted.erase(it);
        return true;
    }
    return false;
}

bool MessageQueue::take(MSG& out, HWND filter, UINT first, UINT last, bool remove)
{
    Window* filterWindow = nullptr;
    if (filter) {
        filterWindow = windowFromHandle(filter);
        if (!filterWindow)
            return false;
    }
    if (!m_posted.empty() && takePosted(out, filterWindow, first, last, remove))
        return true;
    // Mostly the input is empty when the loop asks: no call then.
    if (!filter && !m_input.empty() && rangeTakesInput(first, last) && takeInput(out, first, last, remove))
        return true;
    if (inRange(WM_PAINT, first, last)) {
        if (Window* window = windowNeedingPaint(filterWindow)) {
            out = {};
            out.hwnd = window->handle;
            out.message = WM_PAINT;
            out.time = m_clock;
            return true;
        }
    }
    return false;
}

bool MessageQueue::hasWork() const
{
    return !m_posted.empty() || !m_input.empty() || windowNeedingPaint(nullptr);
}

void MessageQueue::noteDispatched(const MSG& message)
{
    m_lastTime = message.time;
    m_lastPoint = message.pt;
    if (message.message != WM_PAINT)
        m_idleDue = true;
}

void MessageQueue::runIdleHandlers()
{
    m_idleDue = false;
    struct Round {
        MessageQueue& queue;
        explicit Round(MessageQueue& queue)
            : queue(queue)
        {
            ++queue.m_idleDepth;
        }
        ~Round()
        {
            if (--queue.m_idleDepth == 0)
                queue.m_retiredIdleHandlers.clear();
        }
    } round(*this);
    // A handler may start or end tasks, and with them handlers: each next
    // one is looked up after the one before has run.
    for (auto next = m_idleHandlers.begin(); next != m_idleHandlers.end();) {
        uint32_t task = next->first;
        const std::function<void()>& handler = *next->second;
        if (handler) {
            kernel::TaskScope scope(task);
            handler();
        }
        next = m_idleHandlers.upper_bound(task);
    }
}

void MessageQueue::retireIdleHandler(IdleHandler handler)
{
    if (m_idleDepth > 0)
        m_retiredIdleHandlers.push_back(std::move(handler));
}

void MessageQueue::waitForWork()
{
    if (m_idleDue) {
        runIdleHandlers();
        return;
    }
    bool goOn = m_idleHook ? m_idleHook() : false;
    m_idleDue = true;
    if (!goOn)
        m_sessionEnding = true;
}

void MessageQueue::forgetWindow(HWND window)
{
    std::erase_if(m_posted, [&](const MSG& message) { return message.hwnd == window; });
    std::erase_if(m_input, [&](const QueuedInput& entry) { return entry.translated && entry.message.hwnd == window; });
}

void MessageQueue::quit(uint32_t task, int exitCode)
{
    m_quitTasks.insert(task);
    m_exitCodes[task] = exitCode;
}

int MessageQueue::exitCode(uint32_t task) const
{
    auto found = m_exitCodes.find(task);
    return found == m_exitCodes.end() ? 0 : found->second;
}

void MessageQueue::forgetTask(uint32_t task)
{
    setTaskIdleHandler(task, nullptr);
}

void MessageQueue::setTaskIdleHandler(uint32_t task, std::function<void()> handler)
{
    auto found = m_idleHandlers.find(task);
    if (found != m_idleHandlers.end()) {
        retireIdleHandler(std::move(found->second));
        if (!handler) {
            m_idleHandlers.erase(found);
            return;
        }
    }
    if (!handler)
        return;
    m_idleHandlers[task] = std::make_unique<std::function<void()>>(std::move(handler));
    m_idleDue = true;
}

}
