// The one table behind every handle of the session. A handle value is an
// index with a generation count, so a stale or foreign handle is told
// apart from a live one and every call can refuse it instead of crashing.
#pragma once

#include "platform/kernel/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kernel {

enum class HandleKind : uint8_t {
    None,
    Window,
    DC,
    Pen,
    Brush,
    Bitmap,
    Palette,
    Font,
    Region,
    Global,
    Local,
    Cursor,
    Icon,
    Instance,
    Menu,
    Count
};

const char* handleKindName(HandleKind kind);

// Base of every object a handle stands for. The table owns it.
class HandleObject {
public:
    virtual ~HandleObject() = default;
};

class HandleTable {
public:
    // Asked on every call on a handle, so it is inline.
    static HandleTable& the() { return s_table; }

    // Takes ownership; returns the new handle value (never 0).
    uint32_t add(HandleKind kind, std::unique_ptr<HandleObject> object);
    // Every call on a handle passes here, so it is inline: one test of
    // the slot's kind and generation together. Slot 0 and free slots are
    // of no kind, which no lookup asks for.
    HandleObject* lookup(uint32_t value, HandleKind kind) const
    {
        const uint32_t index = value & IndexMask;
        if (kind == HandleKind::None || index >= m_slots.size()
            || m_slots[index].tag != tagOf(value >> IndexBits, kind))
            return nullptr;
        return m_slots[index].object.get();
    }
    HandleKind kindOf(uint32_t value) const;
    // Destroys the object; false for a stale or foreign handle.
    bool remove(uint32_t value, HandleKind kind);
    // Sets an object aside in its slot: the handle goes stale as remove
    // leaves it, but the object stays, still owned by the table, until
    // reopen hands it out again under the slot's next generation. False,
    // with nothing changed, for a stale or foreign handle or a slot whose
    // generations are used up. Device contexts are parked and reopened
    // around nearly every paint, so both are inline.
    bool park(uint32_t value, HandleKind kind) { return lookup(value, kind) && parkFound(value, kind); }
    // The same for a handle the caller has just found live by lookup, as
    // DeleteDC has: the look-up is not made twice.
    bool parkFound(uint32_t value, HandleKind kind)
    {
        Slot& slot = m_slots[value & IndexMask];
        const uint32_t generation = slot.generation();
        // A slot whose generations are used up is left for remove to retire.
        if (generation >= GenerationMask)
            return false;
        slot.tag = tagOf(generation + 1, HandleKind::None);
        --m_counts[static_cast<size_t>(kind)];
        return true;
    }
    // The new handle of the object parked under `stale`, its handle when it
    // was parked; 0 when no object is parked under it.
    uint32_t reopen(uint32_t stale, HandleKind kind)
    {
        const uint32_t index = stale & IndexMask;
        const uint32_t generation = (stale >> IndexBits) + 1;
        if (kind == HandleKind::None || index == 0 || index >= m_slots.size())
            return 0;
        Slot& slot = m_slots[index];
        if (slot.tag != tagOf(generation, HandleKind::None) || !slot.object)
            return 0;
        slot.tag = tagOf(generation, kind);
        ++m_counts[static_cast<size_t>(kind)];
        return generation << IndexBits | index;
    }
    size_t liveCount(HandleKind kind) const;
    // Drops every object (session end, tests).
    void clear();
    // How often the table was cleared: what was added since it last
    // changed is gone only if removed by itself.
    uint32_t clearCount() const { return m_clearCount; }

    template<class T, class H> T* get(H handle, HandleKind kind) const
    {
        return static_cast<T*>(lookup(valueOf(handle), kind));
    }
    template<class H> static uint32_t valueOf(H handle)
    {
        auto raw = reinterpret_cast<uintptr_t>(handle);
        return raw > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(raw);
    }
    template<class H> static H handleOf(uint32_t value) { return reinterpret_cast<H>(static_cast<uintptr_t>(value)); }

private:
    static constexpr uint32_t IndexBits = 20;
    static constexpr uint32_t IndexMask = (1u << IndexBits) - 1;
    static constexpr uint32_t KindBits = 8;
    // The generations a handle value has room for above its index.
    static constexpr uint32_t GenerationMask = (1u << (32 - IndexBits)) - 1;
    static constexpr uint32_t tagOf(uint32_t generation, HandleKind kind)
    {
        return generation << KindBits | static_cast<uint32_t>(kind);
    }
    struct Slot {
        std::unique_ptr<HandleObject> object;
        // The generation above the kind; a free or parked slot is of kind
        // None, a parked one holding its object.
        uint32_t tag = tagOf(1, HandleKind::None);
        HandleKind kind() const { return static_cast<HandleKind>(tag & ((1u << KindBits) - 1)); }
        uint32_t generation() const { return tag >> KindBits; }
    };
    const Slot* slotOf(uint32_t value) const
    {
        const uint32_t index = value & IndexMask;
        if (index >= m_slots.size())
            return nullptr;
        const Slot& slot = m_slots[index];
        if (slot.kind() == HandleKind::None || slot.generation() != value >> IndexBits)
            return nullptr;
        return &slot;
    }

    // Made before any code runs, so that asking for it tests no guard.
    static constinit HandleTable s_table;

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    std::array<size_t, static_cast<size_t>(HandleKind::Count)> m_counts {};
    uint32_t m_clearCount = 0;
};

}
