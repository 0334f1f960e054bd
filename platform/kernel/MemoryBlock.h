// One block of global or local memory behind a handle. Its storage is
// handed out in granules, so the size it reports may exceed the request.
// A moveable block counts its locks and may move while it is unlocked; a
// fixed block never counts locks and moves only when the caller allows it.
#pragma once

#include "platform/kernel/HandleTable.h"

#include <cstddef>
#include <memory>

namespace kernel {

enum class Mobility : uint8_t { Fixed, Moveable };

// What a caller asks for, in the terms shared by the global and the local
// heap; each heap translates its own flag values into this.
struct MemoryRequest {
    Mobility mobility = Mobility::Fixed; // GMEM_MOVEABLE
    bool discardable = false;
    bool zeroInit = false;
    bool modify = false;
    bool shared = false;
};

class MemoryBlock final : public HandleObject {
public:
    static constexpr size_t Granule = 32;

    // nullptr when the request is larger than `limit` or memory runs out.
    static std::unique_ptr<MemoryBlock> allocate(const MemoryRequest& request, size_t bytes, size_t limit);

    void* lock();
    // True while the block stays locked after this unlock.
    bool unlock();

    // GlobalReAlloc: a new size, a discard (size 0) or new attributes
    // (modify). False leaves the block as it was.
    bool reallocate(const MemoryRequest& request, size_t bytes, size_t limit);

    size_t size() const { return m_discarded ? 0 : m_size; }
    unsigned lockCount() const { return m_lockCount; }
    bool isLocked() const { return m_lockCount > 0; }
    bool isDiscarded() const { return m_discarded; }
    bool isDiscardable() const { return m_discardable; }
    bool isShared() const { return m_shared; }
    Mobility mobility() const { return m_mobility; }

private:
    MemoryBlock(Mobility mobility, bool discardable, bool shared);
    bool replaceStorage(size_t capacity);
    bool resize(const MemoryRequest& request, size_t bytes);
    bool mayMove(const MemoryRequest& request) const;

    std::unique_ptr<std::byte[]> m_storage;
    size_t m_capacity = 0;
    size_t m_size = 0; // rounded up to the granule
    unsigned m_lockCount = 0;
    Mobility m_mobility;
    bool m_discardable;
    bool m_shared;
    bool m_discarded = false;
};

}
