// The session's clipboard: one window at a time opens it, whoever empties
// it becomes its owner, and every handle handed to it belongs to it until
// it is emptied again or the session ends. The session host watches it
// through the change hook, without the windowing layer knowing the host.
#pragma once

#include "platform/kernel/Types.h"

#include <functional>
#include <vector>

namespace user {

class Clipboard {
public:
    static Clipboard& the();

    // The calls of the same names; each refuses what Windows refuses.
    BOOL open(HWND window);
    BOOL close();
    BOOL empty();
    HANDLE set(UINT format, HANDLE data);
    HANDLE get(UINT format) const;
    UINT next(UINT format) const;
    bool has(UINT format) const;
    int count() const { return static_cast<int>(m_entries.size()); }

    // The formats held, in the order they were set.
    std::vector<UINT> formats() const;
    // The data of a format without opening the clipboard, for the host.
    HANDLE peek(UINT format) const;

    // Called once each time the clipboard is closed after its contents
    // changed (and when the session's end empties it).
    void setChangeHook(std::function<void()> hook) { m_changeHook = std::move(hook); }

    // Frees everything held and forgets the opener (session end).
    void reset();

private:
    struct Entry {
        UINT format;
        HANDLE data;
    };

    bool openedByCaller() const { return m_open; }
    void release(Entry& entry);
    void releaseAll();
    void notify();

    std::vector<Entry> m_entries;
    std::function<void()> m_changeHook;
    HWND m_opener = nullptr;
    HWND m_owner = nullptr;
    bool m_open = false;
    bool m_changed = false;
};

}
