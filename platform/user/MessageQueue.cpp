/*
 * Picks the next message for a loop from the three sources and runs idle work when they are empty.
 * A take goes through the posted messages first, then turns input events into messages one at a
 * time as they reach the front, and last makes up a paint message. Waiting alternates between the
 * tasks' idle handlers and the session's hook, with m_idleDue telling whose turn it is. Quits and
 * idle handlers are sorted by task, so lookups are binary searches and an insertion must keep the
 * order.
 */
#include "platform/user/MessageQueue.h"

#include "platform/kernel/Module.h"

#include <algorithm>

namespace user {

constinit MessageQueue MessageQueue::s_queue;

namespace {

    // Both ends count as inside, and a range of 0 to 0 lets everything through.
    bool inRange(UINT message, UINT first, UINT last)
    {
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }

    // Keeps a filter that no input could pass from translating events, which has side effects. A
    // range of WM_PAINT alone lies below all three spans, so the input is left untouched.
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

    // Lists kept in the order of their tasks: the first entry of `task` or
    // of a later one, and the first of a later one.
    template<typename Entries> auto firstFrom(Entries& entries, uint32_t task)
    {
        // When the task has no entry this is also the place to insert one without breaking the
        // order.
        return std::lower_bound(
            entries.begin(), entries.end(), task, [](const auto& entry, uint32_t each) { return entry.task < each; });
    }

    template<typename Entries> auto firstAfter(Entries& entries, uint32_t task)
    {
        return std::upper_bound(
            entries.begin(), entries.end(), task, [](uint32_t each, const auto& entry) { return each < entry.task; });
    }

}

void MessageQueue::reset()
{
    m_posted.clear();
    m_input.clear();
    m_quits.clear();
    // A handler that is running may itself cause the reset, so the handlers are retired rather
    // than simply destroyed with the list.
    for (auto& entry : m_idleHandlers)
        retireIdleHandler(std::move(entry.handler));
    m_idleHandlers.clear();
    m_idleHook.reset();
    m_sessionEnding = false;
    m_idleDue = true;
    m_clock = 0;
    m_lastTime = 0;
    m_lastPoint = {};
}

// Only the front is ever considered: input that fails the range holds back what came after it, so
// input is never taken out of order.
bool MessageQueue::takeInput(MSG& out, UINT first, UINT last, bool remove)
{
    while (!m_input.empty()) {
        QueuedInput& front = m_input.front();
        if (const MSG* translated = std::get_if<MSG>(&front)) {
            if (!inRange(translated->message, first, last))
                return false;
            out = *translated;
            if (remove)
                m_input.pop_front();
            return true;
        }
        // Translating may send messages whose handlers look at the queue,
        // so the event is out of it meanwhile; it goes back only when it
        // stays.
        InputEvent event = std::get<InputEvent>(front);
        m_input.pop_front();
        MSG message;
        if (!InputRouter::the().translate(event, message))
            continue;
        if (remove && inRange(message.message, first, last)) {
            out = message;
            return true;
        }
        // The message replaces its event, so a peek followed by a take translates only once. The
        // next pass finds it at the front and either copies it out or returns false on the range.
        m_input.push_front(message);
    }
    return false;
}

bool MessageQueue::takePosted(MSG& out, Window* filterWindow, UINT first, UINT last, bool remove)
{
    for (MSG* it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (!inRange(it->message, first, last) || (filterWindow && !belongsTo(it->hwnd, filterWindow)))
            continue;
        out = *it;
        if (remove)
            m_posted.erase(it);
        return true;
    }
    return false;
}

// With a window filter the input is passed over, since an event has no window until it is
// translated. A filter handle without a window gets nothing at all.
bool MessageQueue::takeFiltered(MSG& out, HWND filter, UINT first, UINT last, bool remove)
{
    Window* filterWindow = nullptr;
    if (filter) {
        filterWindow = windowFromHandle(filter);
        if (!filterWindow)
            return false;
    }
    if (!m_posted.empty() && takePosted(out, filterWindow, first, last, remove))
        return true;
    if (!filter && !m_input.empty() && rangeTakesInput(first, last) && takeInput(out, first, last, remove))
        return true;
    // A paint message is never stored, so there is nothing to remove: it is made again on each
    // call for as long as a window needs paint.
    return inRange(WM_PAINT, first, last) && paintMessage(out, windowNeedingPaint(filterWindow));
}

bool MessageQueue::hasWork() const
{
    return !m_posted.empty() || !m_input.empty() || windowNeedingPaint(nullptr);
}

void MessageQueue::runIdleHandlers()
{
    // Cleared before the handlers run, so that a handler set by one of them raises it again and
    // gets a round of its own.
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
    // one is looked up after the one before has run, where it was unless
    // the list changed there.
    for (size_t next = 0; next < m_idleHandlers.size();) {
        uint32_t task = m_idleHandlers[next].task;
        const std::function<void()>& handler = *m_idleHandlers[next].handler;
        if (handler) {
            kernel::TaskScope scope(task);
            handler();
        }
        // Suppose tasks 2, 5 and 7 have handlers and that of 5, at index 1, removes itself. Index
        // 1 now holds 7, so the search for the first task after 5 gives index 1 again and 7 is not
        // skipped. Had 5 added a handler for task 3, the search would give index 3, again task 7,
        // and 3 would wait for the next round.
        if (next < m_idleHandlers.size() && m_idleHandlers[next].task == task)
            ++next;
        else
            next = static_cast<size_t>(firstAfter(m_idleHandlers, task) - m_idleHandlers.begin());
    }
}

void MessageQueue::retireIdleHandler(IdleHandler handler)
{
    // Outside a round nothing can be running, and the handler is freed as this parameter goes
    // away.
    if (m_idleDepth > 0)
        m_retiredIdleHandlers.push_back(std::move(handler));
}

void MessageQueue::waitForWork()
{
    // The caller looks at the queue again between the two steps, because idle handlers may have
    // posted something. After the hook the idle work is due again. A missing hook, or one
    // returning false, ends the session.
    if (m_idleDue) {
        runIdleHandlers();
        return;
    }
    bool goOn = m_idleHook ? (*m_idleHook)() : false;
    m_idleDue = true;
    if (!goOn)
        m_sessionEnding = true;
}

void MessageQueue::setIdleHook(std::function<bool()> hook)
{
    // An empty function is never stored, since calling one would throw.
    if (hook)
        m_idleHook = std::move(hook);
    else
        m_idleHook.reset();
}

void MessageQueue::forgetWindow(HWND window)
{
    m_posted.eraseIf([&](const MSG& message) { return message.hwnd == window; });
    // Events not yet translated stay, as they belong to no window so far.
    m_input.eraseIf([&](const QueuedInput& entry) {
        const MSG* translated = std::get_if<MSG>(&entry);
        return translated && translated->hwnd == window;
    });
}

const MessageQueue::Quit* MessageQueue::quitOf(uint32_t task) const
{
    auto found = firstFrom(m_quits, task);
    return found != m_quits.end() && found->task == task ? &*found : nullptr;
}

void MessageQueue::quit(uint32_t task, int exitCode)
{
    auto found = firstFrom(m_quits, task);
    // A second quit of the same task only replaces the exit code.
    if (found != m_quits.end() && found->task == task)
        found->exitCode = exitCode;
    else
        m_quits.insert(found, { task, exitCode });
}

int MessageQueue::exitCode(uint32_t task) const
{
    const Quit* found = quitOf(task);
    return found ? found->exitCode : 0;
}

void MessageQueue::forgetTask(uint32_t task)
{
    setTaskIdleHandler(task, nullptr);
}

void MessageQueue::setTaskIdleHandler(uint32_t task, std::function<void()> handler)
{
    auto found = firstFrom(m_idleHandlers, task);
    if (found != m_idleHandlers.end() && found->task == task) {
        // The old handler may be the very one making this call, so it has to outlive its
        // replacement or removal.
        retireIdleHandler(std::move(found->handler));
        if (!handler) {
            m_idleHandlers.erase(found);
            return;
        }
        found->handler = std::make_unique<std::function<void()>>(std::move(handler));
        m_idleDue = true;
        return;
    }
    if (!handler)
        return;
    m_idleHandlers.insert(found, { task, std::make_unique<std::function<void()>>(std::move(handler)) });
    m_idleDue = true;
}

}
