// The handle maps of one task: which wrapper object holds a window,
// device context or graphic object handle. Permanent entries are the
// objects that own or were attached to their handle; temporary entries
// are wrappers made by FromHandle for handles no object holds, deleted
// (without touching the handle) when the task is next idle.
#pragma once

#include "platform/framework/AfxTaskState.h"

#include <array>
#include <iterator>
#include <memory>
#include <utility>
#include <unordered_map>
#include <vector>

class CWnd;
class CDC;
class CGdiObject;

namespace afx {

// Whether the wrappers that idle time releases are kept for reuse.
enum class SpareWrappers { Keep, Drop };

// The permanent entries of one kind of handle. A task holds few contexts
// at a time, but attaches and detaches one for every line drawn and asks
// for it in between: with a `RowSize`, the first entries sit in a short row
// searched in order, and only what does not fit there goes to a hash map.
// Windows and graphic objects are held by the dozen, and a search that
// misses the row would cost more than the hash map alone: they keep none.
template<class Handle, class Object, size_t RowSize> class PermanentEntries {
public:
    Object* find(Handle handle) const
    {
        size_t i = rowIndex(handle);
        if (i != NotInRow)
            return m_row[i].object;
        return m_spill.empty() ? nullptr : findSpilled(handle);
    }
    void set(Handle handle, Object* object)
    {
        size_t i = rowIndex(handle);
        if (i != NotInRow) {
            m_row[i].object = object;
            return;
        }
        // A handle kept in the hash map stays there, so that it is kept once.
        if (m_rowCount < RowSize && (m_spill.empty() || m_spill.count(handle) == 0))
            m_row[m_rowCount++] = { handle, object };
        else
            spill(handle, object);
    }
    void remove(Handle handle, const Object* object)
    {
        size_t i = rowIndex(handle);
        if (i != NotInRow) {
            if (m_row[i].object == object)
                m_row[i] = m_row[--m_rowCount];
            return;
        }
        auto it = m_spill.find(handle);
        if (it == m_spill.end() || it->second != object)
            return;
        auto node = m_spill.extract(it);
        if (m_spareNodes.size() < SpareLimit)
            m_spareNodes.push_back(std::move(node));
    }
    template<class F> void forEach(F f) const
    {
        for (size_t i = 0; i < RowSize && i < m_rowCount; ++i)
            f(m_row[i].handle, m_row[i].object);
        for (auto& entry : m_spill)
            f(entry.first, entry.second);
    }
    bool empty() const { return m_rowCount == 0 && m_spill.empty(); }

private:
    struct Entry {
        Handle handle;
        Object* object;
    };
    using SpillMap = std::unordered_map<Handle, Object*>;
    static constexpr size_t NotInRow = RowSize;
    static constexpr size_t SpareLimit = 8;

    size_t rowIndex(Handle handle) const
    {
        for (size_t i = 0; i < RowSize && i < m_rowCount; ++i)
            if (m_row[i].handle == handle)
                return i;
        return NotInRow;
    }
    Object* findSpilled(Handle handle) const
    {
        auto it = m_spill.find(handle);
        return it == m_spill.end() ? nullptr : it->second;
    }
    // An object attached and deleted again and again would otherwise cost a
    // map node each time: entries that go keep their node for the next one.
    void spill(Handle handle, Object* object)
    {
        auto it = m_spill.find(handle);
        if (it != m_spill.end()) {
            it->second = object;
            return;
        }
        if (m_spareNodes.empty()) {
            m_spill.emplace(handle, object);
            return;
        }
        auto node = std::move(m_spareNodes.back());
        m_spareNodes.pop_back();
        node.key() = handle;
        node.mapped() = object;
        m_spill.insert(std::move(node));
    }

    std::array<Entry, RowSize> m_row {};
    size_t m_rowCount = 0;
    SpillMap m_spill;
    std::vector<typename SpillMap::node_type> m_spareNodes;
};

template<class Handle, class Object, size_t RowSize = 0> class HandleMap {
public:
    Object* permanent(Handle handle) const { return m_permanent.find(handle); }
    Object* temporary(Handle handle) const
    {
        auto it = m_temporary.find(handle);
        return it == m_temporary.end() ? nullptr : it->second.get();
    }
    void setPermanent(Handle handle, Object* object) { m_permanent.set(handle, object); }
    void removePermanent(Handle handle, const Object* object) { m_permanent.remove(handle, object); }
    Object* addTemporary(Handle handle, std::unique_ptr<Object> object)
    {
        Object* result = object.get();
        m_temporary[handle] = std::move(object);
        return result;
    }
    // Lends again a wrapper that idle time released, the first kept one
    // that `fits`, now for `handle`; NULL when none fits.
    template<class Fits> Object* reuseTemporary(Handle handle, Fits fits)
    {
        for (auto it = m_spareTemporaries.rbegin(); it != m_spareTemporaries.rend(); ++it) {
            if (!fits(*it->mapped()))
                continue;
            auto node = std::move(*it);
            m_spareTemporaries.erase(std::next(it).base());
            node.key() = handle;
            Object* result = node.mapped().get();
            m_temporary.insert(std::move(node));
            return result;
        }
        return nullptr;
    }
    // Ends every temporary wrapper's loan after `release` has taken the
    // handle out of it; the wrapper is deleted, or kept for reuse.
    template<class Release> void deleteTemporaries(Release release, SpareWrappers spares)
    {
        while (!m_temporary.empty()) {
            auto node = m_temporary.extract(m_temporary.begin());
            release(*node.mapped());
            if (spares == SpareWrappers::Keep && m_spareTemporaries.size() < SpareLimit)
                m_spareTemporaries.push_back(std::move(node));
        }
    }
    template<class F> void forEachPermanent(F f) const { m_permanent.forEach(f); }
    bool emptyPermanent() const { return m_permanent.empty(); }
    bool hasTemporaries() const { return !m_temporary.empty(); }

private:
    using TemporaryMap = std::unordered_map<Handle, std::unique_ptr<Object>>;
    static constexpr size_t SpareLimit = 8;

    PermanentEntries<Handle, Object, RowSize> m_permanent;
    TemporaryMap m_temporary;
    std::vector<typename TemporaryMap::node_type> m_spareTemporaries;
};

// Wrappers of the session's stock objects, lent for the task's whole life
// rather than till idle time: SelectObject hands back the stock pen for
// every line drawn on a fresh context. The caller checks that a handle
// still names a stock object before it trusts the wrapper found, unless
// the entry was checked since the handle table was last cleared.
class StockWrappers {
public:
    StockWrappers() = default;
    StockWrappers(const StockWrappers&) = delete;
    StockWrappers& operator=(const StockWrappers&) = delete;
    // Lets go of the handles without deleting them.
    ~StockWrappers();

    struct Entry {
        HGDIOBJ handle = nullptr;
        std::unique_ptr<CGdiObject> wrapper;
        // The clear count of the handle table when the handle was last
        // found to name a stock object of the wrapper's kind. Stock objects
        // survive DeleteObject and only a cleared table takes them away, so
        // while the count stands the handle names that object still.
        uint32_t checkedAtClear = 0;
    };

    Entry* find(HGDIOBJ handle)
    {
        for (Entry& entry : m_entries)
            if (entry.handle == handle)
                return &entry;
        return nullptr;
    }
    // The new wrapper of a handle found to name a stock object at the
    // table's clear count `atClear`.
    CGdiObject* add(HGDIOBJ handle, std::unique_ptr<CGdiObject> wrapper, uint32_t atClear);

private:
    std::vector<Entry> m_entries;
};

struct HandleMaps {
    HandleMap<HWND, CWnd> windows;
    HandleMap<HDC, CDC, 8> dcs;
    HandleMap<HGDIOBJ, CGdiObject> objects;
    StockWrappers stockObjects;

    bool hasTemporaries() const { return windows.hasTemporaries() || dcs.hasTemporaries() || objects.hasTemporaries(); }
};

inline HandleMaps& mapsOf(AfxTaskState& state)
{
    return *state.maps;
}

void deleteTemporaryWrappers(HandleMaps& maps);

// Deletes the temporary objects of a task, unless a handler of the task
// is running (it may still hold one). Every idle round asks it, and most
// made none, so that answer is inline.
inline void deleteTemporaryObjects(AfxTaskState& state)
{
    if (state.nDispatchDepth == 0 && mapsOf(state).hasTemporaries())
        deleteTemporaryWrappers(mapsOf(state));
}

}
