#include "platform/kernel/MemoryBlock.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kernel {

namespace {

    size_t roundUp(size_t bytes)
    {
        return (bytes + MemoryBlock::Granule - 1) / MemoryBlock::Granule * MemoryBlock::Granule;
    }

}

MemoryBlock::MemoryBlock(Mobility mobility, bool discardable, bool shared)
    : m_mobility(mobility)
    , m_discardable(discardable && mobility == Mobility::Moveable)
    , m_shared(shared)
{
}

std::unique_ptr<MemoryBlock> MemoryBlock::allocate(const MemoryRequest& request, size_t bytes, size_t limit)
{
    if (bytes > limit)
        return nullptr;
    std::unique_ptr<MemoryBlock> block(
        new (std::nothrow) MemoryBlock(request.mobility, request.discardable, request.shared));
    if (!block)
        return nullptr;
    if (bytes == 0 && request.mobility == Mobility::Moveable) {
        // A moveable block of no bytes exists only as a handle, discarded
        // until it is given a size.
        block->m_discarded = true;
        return block;
    }
    // Even an empty fixed block locks to a real address.
    if (!block->replaceStorage(std::max(roundUp(bytes), Granule)))
        return nullptr;
    block->m_size = roundUp(bytes);
    return block;
}

bool MemoryBlock::replaceStorage(size_t capacity)
{
    // Fresh storage is always cleared, so that nothing of earlier blocks can
    // leak into files or onto the clipboard.
    std::unique_ptr<std::byte[]> storage(new (std::nothrow) std::byte[capacity]());
    if (!storage)
        return false;
    if (m_storage && !m_discarded)
        std::memcpy(storage.get(), m_storage.get(), std::min(m_size, capacity));
    m_storage = std::move(storage);
    m_capacity = capacity;
    return true;
}

void* MemoryBlock::lock()
{
    if (m_discarded)
        return nullptr;
    if (m_mobility == Mobility::Moveable)
        ++m_lockCount;
    return m_storage.get();
}

bool MemoryBlock::unlock()
{
    if (m_lockCount == 0)
        return false;
    --m_lockCount;
    return m_lockCount > 0;
}

bool MemoryBlock::mayMove(const MemoryRequest& request) const
{
    // The caller's GMEM_MOVEABLE lets even a fixed or a locked block move.
    if (request.mobility == Mobility::Moveable)
        return true;
    return m_mobility == Mobility::Moveable && m_lockCount == 0;
}

bool MemoryBlock::reallocate(const MemoryRequest& request, size_t bytes, size_t limit)
{
    if (request.modify) {
        if (request.mobility == Mobility::Moveable)
            m_mobility = Mobility::Moveable;
        if (m_mobility == Mobility::Moveable)
            m_discardable = request.discardable;
        return true;
    }
    if (bytes == 0) {
        if (request.mobility != Mobility::Moveable || m_mobility != Mobility::Moveable || !m_discardable
            || m_lockCount > 0)
            return false;
        m_storage.reset();
        m_capacity = 0;
        m_size = 0;
        m_discarded = true;
        return true;
    }
    if (bytes > limit)
        return false;
    return resize(request, bytes);
}

bool MemoryBlock::resize(const MemoryRequest& request, size_t bytes)
{
    size_t newSize = roundUp(bytes);
    if (m_discarded) {
        if (!replaceStorage(newSize))
            return false;
        m_discarded = false;
        m_size = newSize;
        return true;
    }
    bool fits = newSize <= m_capacity;
    bool worthShrinking = newSize < m_capacity / 2 && mayMove(request);
    if (!fits || worthShrinking) {
        if (!mayMove(request) || !replaceStorage(newSize))
            return false;
    } else if (newSize > m_size && request.zeroInit) {
        // Growing in place: what lay beyond the old end may hold old data.
        std::memset(m_storage.get() + m_size, 0, newSize - m_size);
    }
    m_size = newSize;
    return true;
}

}
