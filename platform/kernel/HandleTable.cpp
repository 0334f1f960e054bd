/*
 * Issues, checks and retires the numeric handles behind the session's objects. A handle packs a
 * 20-bit slot index below a 12-bit generation, and it is good only while the slot's tag holds the
 * same generation and a matching kind. Adding prefers a freed slot to growing the table, and
 * removing raises the generation first, so that old values stop matching.
 */
#include "platform/kernel/HandleTable.h"

namespace kernel {

constinit HandleTable HandleTable::s_table;

const char* handleKindName(HandleKind kind)
{
    switch (kind) {
    case HandleKind::Window:
        return "window";
    case HandleKind::DC:
        return "dc";
    case HandleKind::Pen:
        return "pen";
    case HandleKind::Brush:
        return "brush";
    case HandleKind::Bitmap:
        return "bitmap";
    case HandleKind::Palette:
        return "palette";
    case HandleKind::Font:
        return "font";
    case HandleKind::Region:
        return "region";
    case HandleKind::Global:
        return "global";
    case HandleKind::Local:
        return "local";
    case HandleKind::Cursor:
        return "cursor";
    case HandleKind::Icon:
        return "icon";
    case HandleKind::Instance:
        return "instance";
    case HandleKind::Menu:
        return "menu";
    default:
        return "none";
    }
}

uint32_t HandleTable::add(HandleKind kind, std::unique_ptr<HandleObject> object)
{
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        if (m_slots.empty())
            m_slots.emplace_back(); // index 0 stays unused so that no handle is 0
        index = static_cast<uint32_t>(m_slots.size());
        // The index must fit its 20 bits. When it does not, the caller gets 0 and the object dies
        // with the parameter.
        if (index > IndexMask)
            return 0;
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.object = std::move(object);
    slot.tag = tagOf(slot.generation(), kind);
    ++m_counts[static_cast<size_t>(kind)];
    // The first object gets slot 1 at generation 1, so its handle is 0x00100001.
    return (slot.generation() << IndexBits) | index;
}

HandleKind HandleTable::kindOf(uint32_t value) const
{
    const Slot* slot = slotOf(value);
    return slot ? slot->kind() : HandleKind::None;
}

bool HandleTable::remove(uint32_t value, HandleKind kind)
{
    if (!lookup(value, kind))
        return false;
    uint32_t index = value & IndexMask;
    Slot& slot = m_slots[index];
    // Move the object out first: its destructor may itself remove handles.
    auto object = std::move(slot.object);
    const uint32_t generation = slot.generation();
    slot.tag = tagOf(generation, HandleKind::None);
    --m_counts[static_cast<size_t>(kind)];
    // A slot whose generations are used up is never handed out again, so
    // that no handle value comes back while a stale copy may be held.
    if (generation < GenerationMask) {
        slot.tag = tagOf(generation + 1, HandleKind::None);
        m_free.push_back(index);
    }
    // Last, because the destructor may add handles and so move m_slots, which would leave `slot`
    // dangling.
    object.reset();
    return true;
}

size_t HandleTable::liveCount(HandleKind kind) const
{
    return m_counts[static_cast<size_t>(kind)];
}

void HandleTable::clear()
{
    // The table is emptied before the objects die, so a destructor that removes a handle finds
    // none and gets false.
    std::vector<Slot> slots = std::move(m_slots);
    m_slots.clear();
    m_free.clear();
    m_counts.fill(0);
    ++m_clearCount;
    slots.clear();
}

}
