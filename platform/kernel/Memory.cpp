// GlobalAlloc and LocalAlloc families. Both heaps share MemoryBlock and
// differ in their flag values, their handle kind and their largest block.
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/MemoryBlock.h"

#include <algorithm>

using kernel::HandleKind;
using kernel::HandleTable;
using kernel::MemoryBlock;
using kernel::MemoryRequest;
using kernel::Mobility;

namespace {

// Large enough for a screen capture of any display the session can have;
// a request beyond it is a wrong size rather than a need.
constexpr size_t GlobalLimit = size_t(256) << 20;
// The local heap lives in a 64 KB segment.
constexpr size_t LocalLimit = 0xFFE0;

// The two heaps differ only in these.
struct Heap {
    // Also keeps the heaps apart: a local handle given to a Global call is not found.
    HandleKind kind;
    size_t limit;
    UINT moveableFlag;
    UINT discardableFlag;
    UINT zeroInitFlag;
    UINT modifyFlag;
    UINT discardedFlag;
    // 0 for the local heap, so its blocks are not marked shared and flagsOf reports nothing for
    // it.
    UINT sharedFlag;
    UINT invalidFlags;
};

constexpr Heap GlobalHeap { HandleKind::Global, GlobalLimit, GMEM_MOVEABLE, GMEM_DISCARDABLE, GMEM_ZEROINIT,
    GMEM_MODIFY, GMEM_DISCARDED, GMEM_DDESHARE, GMEM_INVALID_HANDLE };
// LMEM_DISCARDABLE is 0x0F00: any one of its four bits asks for a discardable block, and flagsOf
// reports all four.
constexpr Heap LocalHeap { HandleKind::Local, LocalLimit, LMEM_MOVEABLE, LMEM_DISCARDABLE, LMEM_ZEROINIT, LMEM_MODIFY,
    LMEM_DISCARDED, 0, LMEM_INVALID_HANDLE };

MemoryRequest requestOf(const Heap& heap, UINT flags)
{
    MemoryRequest request;
    // Fixed has the flag value 0, so it is known only by the moveable bit being absent. GHND,
    // 0x0042, asks for moveable and zeroed.
    request.mobility = (flags & heap.moveableFlag) ? Mobility::Moveable : Mobility::Fixed;
    request.discardable = flags & heap.discardableFlag;
    request.zeroInit = flags & heap.zeroInitFlag;
    request.modify = flags & heap.modifyFlag;
    request.shared = flags & heap.sharedFlag;
    return request;
}

MemoryBlock* blockOf(const Heap& heap, HANDLE handle)
{
    return HandleTable::the().get<MemoryBlock>(handle, heap.kind);
}

// Even a fixed block is returned as a handle and not as its address, so callers must lock it to
// reach the bytes. A 0 from a full table becomes a null handle.
HANDLE allocate(const Heap& heap, UINT flags, size_t bytes)
{
    auto block = MemoryBlock::allocate(requestOf(heap, flags), bytes, heap.limit);
    if (!block)
        return nullptr;
    return HandleTable::handleOf<HANDLE>(HandleTable::the().add(heap.kind, std::move(block)));
}

// The block changes inside its object, so the handle stays the same though the address may not. On
// failure the result is null, but the old handle remains valid and must still be freed.
HANDLE reallocate(const Heap& heap, HANDLE handle, UINT flags, size_t bytes)
{
    MemoryBlock* block = blockOf(heap, handle);
    if (!block || !block->reallocate(requestOf(heap, flags), bytes, heap.limit))
        return nullptr;
    return handle;
}

// Only moveable blocks count their locks. A discarded block gives null and gains no lock.
void* lock(const Heap& heap, HANDLE handle)
{
    MemoryBlock* block = blockOf(heap, handle);
    return block ? block->lock() : nullptr;
}

// TRUE means still locked: after two locks the first unlock gives TRUE and the second FALSE. An
// unknown handle gives FALSE as well.
BOOL unlock(const Heap& heap, HANDLE handle)
{
    MemoryBlock* block = blockOf(heap, handle);
    return block && block->unlock() ? TRUE : FALSE;
}

size_t sizeOf(const Heap& heap, HANDLE handle)
{
    MemoryBlock* block = blockOf(heap, handle);
    return block ? block->size() : 0;
}

UINT flagsOf(const Heap& heap, HANDLE handle)
{
    MemoryBlock* block = blockOf(heap, handle);
    if (!block)
        return heap.invalidFlags;
    // Capped so that the count stays in the low byte: 300 locks read as 255 and do not spill into
    // the flag bits.
    UINT flags = static_cast<UINT>(std::min(block->lockCount(), 0xFFu));
    if (block->isDiscardable())
        flags |= heap.discardableFlag;
    if (block->isDiscarded())
        flags |= heap.discardedFlag;
    if (block->isShared())
        flags |= heap.sharedFlag;
    return flags;
}

// Null means success, so a handle that is stale or of the other heap comes back unchanged, as a
// locked one does.
HANDLE release(const Heap& heap, HANDLE handle)
{
    if (!handle)
        return nullptr;
    // A locked block stays: someone still holds its address.
    MemoryBlock* block = blockOf(heap, handle);
    if (!block || block->isLocked())
        return handle;
    HandleTable::the().remove(HandleTable::valueOf(handle), heap.kind);
    return nullptr;
}

}

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    return allocate(GlobalHeap, flags, bytes);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags)
{
    // Size and flags change places on the way; both are integers, so the compiler would not catch
    // a mix-up.
    return reallocate(GlobalHeap, mem, flags, bytes);
}

void* GlobalLock(HGLOBAL mem)
{
    return lock(GlobalHeap, mem);
}

BOOL GlobalUnlock(HGLOBAL mem)
{
    return unlock(GlobalHeap, mem);
}

DWORD GlobalSize(HGLOBAL mem)
{
    // The size is rounded up to whole granules, so it may exceed what was asked for.
    return static_cast<DWORD>(sizeOf(GlobalHeap, mem));
}

UINT GlobalFlags(HGLOBAL mem)
{
    return flagsOf(GlobalHeap, mem);
}

HGLOBAL GlobalFree(HGLOBAL mem)
{
    return release(GlobalHeap, mem);
}

HLOCAL LocalAlloc(UINT flags, UINT bytes)
{
    // More than 65504 bytes gives null, while 0 bytes with LMEM_MOVEABLE gives a handle to a
    // discarded block.
    return allocate(LocalHeap, flags, bytes);
}

HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags)
{
    return reallocate(LocalHeap, mem, flags, bytes);
}

void* LocalLock(HLOCAL mem)
{
    return lock(LocalHeap, mem);
}

BOOL LocalUnlock(HLOCAL mem)
{
    return unlock(LocalHeap, mem);
}

UINT LocalSize(HLOCAL mem)
{
    return static_cast<UINT>(sizeOf(LocalHeap, mem));
}

UINT LocalFlags(HLOCAL mem)
{
    return flagsOf(LocalHeap, mem);
}

HLOCAL LocalFree(HLOCAL mem)
{
    return release(LocalHeap, mem);
}
