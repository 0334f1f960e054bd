// The clipboard and its calls by their own names.
#include "platform/user/Clipboard.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <algorithm>

using kernel::HandleKind;
using kernel::HandleTable;

namespace {

// What kind of handle each format holds: the bitmap and palette formats
// hold graphic objects, every other format a global memory block.
HandleKind kindOfFormat(UINT format)
{
    switch (format) {
    case CF_BITMAP:
        return HandleKind::Bitmap;
    case CF_PALETTE:
        return HandleKind::Palette;
    default:
        return HandleKind::Global;
    }
}

// Keeps handles of the wrong kind out, since release frees them by format alone.
bool holdsKind(HANDLE data, HandleKind kind)
{
    return HandleTable::the().kindOf(HandleTable::valueOf(data)) == kind;
}

}

namespace user {

Clipboard& Clipboard::the()
{
    static Clipboard clipboard;
    return clipboard;
}

BOOL Clipboard::open(HWND window)
{
    // A window destroyed while it had the clipboard open no longer holds it.
    if (m_open && m_opener && !IsWindow(m_opener))
        close();
    // m_open is kept apart from m_opener because the clipboard can be opened with a null window.
    // Opening again for the same window succeeds and keeps m_changed.
    if (m_open)
        return m_opener == window ? TRUE : FALSE;
    m_open = true;
    m_opener = window;
    m_changed = false;
    return TRUE;
}

BOOL Clipboard::close()
{
    if (!m_open)
        return FALSE;
    // Cleared before the hook runs, so that the hook finds the clipboard closed. However many
    // formats were set, the hook is called once.
    m_open = false;
    m_opener = nullptr;
    if (m_changed)
        notify();
    return TRUE;
}

// Makes the opener the owner and frees the contents. The previous owner is told while the data
// still exists, and gets the message even if it is the new owner as well.
BOOL Clipboard::empty()
{
    if (!openedByCaller())
        return FALSE;
    HWND previousOwner = m_owner;
    m_owner = m_opener;
    if (previousOwner && IsWindow(previousOwner))
        SendMessage(previousOwner, WM_DESTROYCLIPBOARD, 0, 0);
    releaseAll();
    m_changed = true;
    return TRUE;
}

// On success the handle belongs to the clipboard, which frees it later; on null it stays the
// caller's.
HANDLE Clipboard::set(UINT format, HANDLE data)
{
    // Rendering on request (a NULL handle) is not offered: every format
    // comes with its data.
    if (!openedByCaller() || !data || !holdsKind(data, kindOfFormat(format)))
        return nullptr;
    auto held = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.format == format; });
    // A replaced format keeps its place in the enumeration. Setting the same handle again must not
    // release it, as the entry would then hold freed data.
    if (held == m_entries.end()) {
        m_entries.push_back({ format, data });
    } else if (held->data != data) {
        release(*held);
        held->data = data;
    }
    m_changed = true;
    return data;
}

HANDLE Clipboard::get(UINT format) const
{
    return openedByCaller() ? peek(format) : nullptr;
}

// Works without the clipboard being open. The handle remains the clipboard's and is valid until
// its format is replaced or the contents are freed.
HANDLE Clipboard::peek(UINT format) const
{
    for (const Entry& entry : m_entries) {
        if (entry.format == format)
            return entry.data;
    }
    return nullptr;
}

bool Clipboard::has(UINT format) const
{
    return peek(format) != nullptr;
}

// 0 asks for the first format and, as a result, means the end. With formats 1, 8 and 2 held, 0
// gives 1, 1 gives 8, 8 gives 2, and 2 gives 0. A format not held gives 0 too.
UINT Clipboard::next(UINT format) const
{
    if (!openedByCaller() || m_entries.empty())
        return 0;
    if (format == 0)
        return m_entries.front().format;
    for (size_t i = 0; i + 1 < m_entries.size(); ++i) {
        if (m_entries[i].format == format)
            return m_entries[i + 1].format;
    }
    return 0;
}

std::vector<UINT> Clipboard::formats() const
{
    std::vector<UINT> formats;
    for (const Entry& entry : m_entries)
        formats.push_back(entry.format);
    return formats;
}

// Empties and closes the clipboard whoever has it open, without telling the owner. The hook runs
// only if there was data, and after the state is cleared.
void Clipboard::reset()
{
    bool held = !m_entries.empty();
    releaseAll();
    m_open = false;
    m_opener = nullptr;
    m_owner = nullptr;
    m_changed = false;
    if (held)
        notify();
}

// Frees the data but leaves the entry in the list, so the caller must refill or remove it.
// GlobalUnlock returns nonzero while locks remain: a block locked three times gives TRUE twice,
// then FALSE, and can be freed.
void Clipboard::release(Entry& entry)
{
    if (kindOfFormat(entry.format) == HandleKind::Global) {
        // A block locked by its reader stays locked: unlock it so that it goes.
        while (GlobalUnlock(entry.data)) { }
        GlobalFree(entry.data);
    } else {
        DeleteObject(reinterpret_cast<HGDIOBJ>(entry.data));
    }
    entry.data = nullptr;
}

void Clipboard::releaseAll()
{
    for (Entry& entry : m_entries)
        release(entry);
    m_entries.clear();
}

void Clipboard::notify()
{
    if (m_changeHook)
        m_changeHook();
}

}

BOOL OpenClipboard(HWND window)
{
    return user::Clipboard::the().open(window);
}

BOOL CloseClipboard()
{
    return user::Clipboard::the().close();
}

BOOL EmptyClipboard()
{
    return user::Clipboard::the().empty();
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    return user::Clipboard::the().set(format, data);
}

// The caller may read the block but must not free it.
HANDLE GetClipboardData(UINT format)
{
    return user::Clipboard::the().get(format);
}

// Needs no OpenClipboard first, unlike GetClipboardData.
BOOL IsClipboardFormatAvailable(UINT format)
{
    return user::Clipboard::the().has(format) ? TRUE : FALSE;
}

int CountClipboardFormats()
{
    return user::Clipboard::the().count();
}

// Start with 0 and pass back each result until 0 returns; the clipboard must stay open meanwhile.
UINT EnumClipboardFormats(UINT format)
{
    return user::Clipboard::the().next(format);
}
