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
        uintptr_t handle = 0; // the window's handle as a number
        AfxTaskState* state = nullptr;
        CWnd* wnd = nullptr;
    };

    static AttachedWindows& the();

    constexpr AttachedWindows()
    {
        for (size_t slot = 0; slot < Slots; ++slot)
            m_entries[slot] = emptyEntry(slot);
    }

    // The entry of a window, or NULL when none is remembered.
    const Entry* find(HWND hWnd) const
    {
        const Entry& entry = m_entries[slotOf(hWnd)];
        return entry.handle == numberOf(hWnd) ? &entry : nullptr;
    }
    // `state` is the record of the window's task, and its map holds `wnd`.
    void remember(HWND hWnd, AfxTaskState& state, CWnd* wnd)
    {
        if (hWnd)
            m_entries[slotOf(hWnd)] = { numberOf(hWnd), &state, wnd };
    }
    void forgetWindow(HWND hWnd)
    {
        const size_t slot = slotOf(hWnd);
        if (m_entries[slot].handle == numberOf(hWnd))
            m_entries[slot] = emptyEntry(slot);
    }
    void forgetTask(const AfxTaskState& state)
    {
        for (size_t slot = 0; slot < Slots; ++slot) {
            if (m_entries[slot].state == &state)
                m_entries[slot] = emptyEntry(slot);
        }
    }

private:
    static constexpr size_t Slots = 128;
    // A handle's low bits are its slot in the session's table, so windows
    // alive together seldom share an entry. Any other value finds at most
    // an entry that holds another handle.
    static uintptr_t numberOf(HWND hWnd) { return reinterpret_cast<uintptr_t>(hWnd); }
    static size_t slotOf(HWND hWnd) { return numberOf(hWnd) & (Slots - 1); }
    // An empty entry names a handle of the next slot, which no handle of
    // its own slot (NULL included) can equal: a look-up needs no test of
    // its own for an empty entry or a NULL handle.
    static constexpr Entry emptyEntry(size_t slot) { return { slot + 1, nullptr, nullptr }; }

    std::array<Entry, Slots> m_entries {};
};

// Made before any code runs, so that a look-up asks no guard first.
inline AttachedWindows& AttachedWindows::the()
{
    constinit static AttachedWindows windows;
    return windows;
}

}
