// Which task's record and which window object the messages of a window go
// to, remembered for the windows that had messages lately. Every message
// would otherwise ask the session for the window's task, find that task's
// record and look the window up in its handle map. The handle maps stay
// the truth: an entry only says that the record of the window's task is
// `state` and that its map holds `wnd` for the window. A window's task is
// fixed for the handle's life, so an entry holds until an object is
// attached or detached under that handle (CWnd::Attach, CWnd::Detach) or
// the record is released (AfxReleaseTaskState), which forget it.
#pragma once

#include "platform/framework/AfxDefs.h"

#include <array>
#include <cstdint>

struct AfxTaskState;

namespace afx {

class AttachedWindows {
public:
    struct Entry {
        HWND hWnd = nullptr;
        AfxTaskState* state = nullptr;
        CWnd* wnd = nullptr;
    };

    static AttachedWindows& the()
    {
        static AttachedWindows windows;
        return windows;
    }

    // The entry of a window, or NULL when none is remembered.
    const Entry* find(HWND hWnd) const
    {
        const Entry& entry = m_entries[slotOf(hWnd)];
        return entry.hWnd == hWnd && hWnd ? &entry : nullptr;
    }
    // `state` is the record of the window's task, and its map holds `wnd`.
    void remember(HWND hWnd, AfxTaskState& state, CWnd* wnd) { m_entries[slotOf(hWnd)] = { hWnd, &state, wnd }; }
    void forgetWindow(HWND hWnd)
    {
        Entry& entry = m_entries[slotOf(hWnd)];
        if (entry.hWnd == hWnd)
            entry = {};
    }
    void forgetTask(const AfxTaskState& state)
    {
        for (Entry& entry : m_entries) {
            if (entry.state == &state)
                entry = {};
        }
    }

private:
    static constexpr size_t Slots = 128;
    // A handle's low bits are its slot in the session's table, so windows
    // alive together seldom share an entry. Any other value finds at most
    // an entry that holds another handle.
    static size_t slotOf(HWND hWnd) { return reinterpret_cast<uintptr_t>(hWnd) & (Slots - 1); }

    std::array<Entry, Slots> m_entries {};
};

}
