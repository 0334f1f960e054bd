/*
 * Loads cursors and icons by instance and numeric id, keeps one handle for each such pair, and
 * tracks which cursor is current. A load turns the name into an id and looks in a sorted list of
 * earlier loads; only a miss builds an object, adds it to the HandleTable and notes the new
 * handle. The lists hold handles and not objects, so a handle found there is checked against the
 * table before it is given out again. Whatever drops a cursor or icon has to clear both the list
 * entry and the table entry.
 */
#include "platform/user/Cursors.h"

#include "platform/user/SystemImages.h"

#include <algorithm>
#include <cstdlib>

namespace user {

using kernel::HandleKind;
using kernel::HandleTable;

constinit Cursors Cursors::s_cursors;

template<class Handle> Handle* Cursors::findLoaded(LoadedList<Handle>& list, uint32_t instance, WORD id)
{
    for (Loaded<Handle>& each : list) {
        if (each.instance == instance && each.id == id)
            return &each.handle;
    }
    return nullptr;
}

// Keeps the list sorted by instance, then id, with one entry a pair. A pair already present takes
// the new handle, as when the object behind its old one has gone.
template<class Handle> void Cursors::keepLoaded(LoadedList<Handle>& list, uint32_t instance, WORD id, Handle handle)
{
    if (Handle* kept = findLoaded(list, instance, id)) {
        *kept = handle;
        return;
    }
    // The first entry that sorts after the new pair marks the place: with (1,5) and (2,3) held,
    // (1,9) goes in before (2,3).
    auto place = std::find_if(list.begin(), list.end(), [&](const Loaded<Handle>& each) {
        return each.instance > instance || (each.instance == instance && each.id > id);
    });
    list.insert(place, { instance, id, handle });
}

// Takes an integer resource or its text form, so "#32512" gives 32512. Plain string names are
// refused, which makes the load fail.
bool Cursors::resourceId(LPCSTR name, WORD& id)
{
    if (!name)
        return false;
    if (IS_INTRESOURCE(name)) {
        id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
        return true;
    }
    if (name[0] != '#')
        return false;
    char* end = nullptr;
    long value = std::strtol(name + 1, &end, 10);
    // Refuses "#" alone, trailing characters as in "#12x", and numbers that do not fit a WORD.
    if (end == name + 1 || *end || value < 0 || value > 0xFFFF)
        return false;
    id = static_cast<WORD>(value);
    return true;
}

const IconObject* Cursors::icon(HICON icon)
{
    return HandleTable::the().get<IconObject>(icon, HandleKind::Icon);
}

const CursorObject* Cursors::cursor(HCURSOR cursor)
{
    return HandleTable::the().get<CursorObject>(cursor, HandleKind::Cursor);
}

HCURSOR Cursors::loadCursor(HINSTANCE instance, LPCSTR name)
{
    WORD id = 0;
    if (!resourceId(name, id))
        return nullptr;
    uint32_t instanceValue = HandleTable::valueOf(instance);
    // A remembered handle may have left the table, so it counts only if it still resolves;
    // otherwise the cursor is made anew.
    if (HCURSOR* found = findLoaded(m_cursors, instanceValue, id); found && cursor(*found))
        return *found;
    auto object = std::make_unique<CursorObject>();
    if (!instance) {
        const char* systemName = systemCursorName(id);
        if (!systemName || !systemCursorImage(id, object->image))
            return nullptr;
        object->name = systemName;
        // This mark makes destroyCursor refuse the handle, which everyone who loads this id
        // shares.
        object->system = true;
    } else {
        const kernel::Module* module = kernel::moduleOf(instance);
        if (!module)
            return nullptr;
        auto found = module->cursors.find(id);
        if (found == module->cursors.end())
            return nullptr;
        object->image = found->second;
        object->name = std::to_string(id);
    }
    auto handle = HandleTable::handleOf<HCURSOR>(HandleTable::the().add(HandleKind::Cursor, std::move(object)));
    keepLoaded(m_cursors, instanceValue, id, handle);
    return handle;
}

HICON Cursors::loadIcon(HINSTANCE instance, LPCSTR name)
{
    WORD id = 0;
    if (!resourceId(name, id))
        return nullptr;
    uint32_t instanceValue = HandleTable::valueOf(instance);
    if (HICON* found = findLoaded(m_icons, instanceValue, id); found && icon(*found))
        return *found;
    auto object = std::make_unique<IconObject>();
    if (!instance) {
        if (!systemIconImage(id, object->image))
            return nullptr;
        object->system = true;
    } else {
        const kernel::Module* module = kernel::moduleOf(instance);
        if (!module)
            return nullptr;
        auto found = module->icons.find(id);
        if (found == module->icons.end())
            return nullptr;
        object->image = found->second;
    }
    auto handle = HandleTable::handleOf<HICON>(HandleTable::the().add(HandleKind::Icon, std::move(object)));
    keepLoaded(m_icons, instanceValue, id, handle);
    return handle;
}

bool Cursors::destroyCursor(HCURSOR handle)
{
    const CursorObject* object = cursor(handle);
    if (!object || object->system)
        return false;
    std::erase_if(m_cursors, [&](const auto& entry) { return entry.handle == handle; });
    // Comes after the erase, since loadCursor may insert into the same list, and before the
    // removal, so that the current handle never names a removed cursor.
    if (m_current == handle)
        m_current = loadCursor(nullptr, IDC_ARROW);
    return HandleTable::the().remove(HandleTable::valueOf(handle), HandleKind::Cursor);
}

bool Cursors::destroyIcon(HICON handle)
{
    const IconObject* object = icon(handle);
    if (!object || object->system)
        return false;
    std::erase_if(m_icons, [&](const auto& entry) { return entry.handle == handle; });
    return HandleTable::the().remove(HandleTable::valueOf(handle), HandleKind::Icon);
}

// Null is a valid choice and means no shape. A handle that is no cursor changes nothing and also
// returns null.
HCURSOR Cursors::setCursor(HCURSOR handle)
{
    if (handle && !cursor(handle))
        return nullptr;
    HCURSOR previous = m_current;
    m_current = handle;
    return previous;
}

CursorState Cursors::state() const
{
    CursorState result;
    result.x = m_position.x;
    result.y = m_position.y;
    result.showCount = m_showCount;
    const CursorObject* object = cursor(m_current);
    result.shape = object ? m_current : nullptr;
    result.shapeName = object ? object->name : "none";
    // A count of 0 still shows the cursor; one hide from there gives -1 and hides it.
    result.visible = m_showCount >= 0;
    // Points into the cursor object, so it holds only as long as that object lives.
    result.image = result.visible && object ? &object->image : nullptr;
    return result;
}

void Cursors::forgetInstance(HINSTANCE instance)
{
    uint32_t value = HandleTable::valueOf(instance);
    // System cursors and icons are listed under instance 0, so a null instance must not get
    // through to the erasing below.
    if (!value)
        return;
    bool lostCurrent = false;
    std::erase_if(m_cursors, [&](const auto& entry) {
        if (entry.instance != value)
            return false;
        lostCurrent = lostCurrent || m_current == entry.handle;
        HandleTable::the().remove(HandleTable::valueOf(entry.handle), HandleKind::Cursor);
        return true;
    });
    // The shape falls back to the arrow until a window sets another.
    if (lostCurrent)
        m_current = loadCursor(nullptr, IDC_ARROW);
    std::erase_if(m_icons, [&](const auto& entry) {
        if (entry.instance != value)
            return false;
        HandleTable::the().remove(HandleTable::valueOf(entry.handle), HandleKind::Icon);
        return true;
    });
}

// Removes the system's cursors and icons too; the next load makes them again. The current cursor
// becomes null here, with no fallback to the arrow, which would load one into the lists just
// cleared.
void Cursors::reset()
{
    for (const auto& entry : m_cursors)
        HandleTable::the().remove(HandleTable::valueOf(entry.handle), HandleKind::Cursor);
    for (const auto& entry : m_icons)
        HandleTable::the().remove(HandleTable::valueOf(entry.handle), HandleKind::Icon);
    m_cursors.clear();
    m_icons.clear();
    m_current = nullptr;
    m_showCount = 0;
    m_position = {};
}

}
