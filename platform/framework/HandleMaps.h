// The handle maps of one task: which wrapper object holds a window,
// device context or graphic object handle. Permanent entries are the
// objects that own or were attached to their handle; temporary entries
// are wrappers made by FromHandle for handles no object holds, deleted
// (without touching the handle) when the task is next idle.
#pragma once

#include "platform/framework/AfxTaskState.h"

#include <functional>
#include <memory>
#include <unordered_map>

class CWnd;
class CDC;
class CGdiObject;

namespace afx {

template<class Handle, class Object> class HandleMap {
public:
    Object* permanent(Handle handle) const
    {
        auto it = m_permanent.find(handle);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    Object* temporary(Handle handle) const
    {
        auto it = m_temporary.find(handle);
        return it == m_temporary.end() ? nullptr : it->second.get();
    }
    void setPermanent(Handle handle, Object* object) { m_permanent[handle] = object; }
    void removePermanent(Handle handle, const Object* object)
    {
        auto it = m_permanent.find(handle);
        if (it != m_permanent.end() && it->second == object)
            m_permanent.erase(it);
    }
    Object* addTemporary(Handle handle, std::unique_ptr<Object> object)
    {
        Object* result = object.get();
        m_temporary[handle] = std::move(object);
        return result;
    }
    // Deletes every temporary object after `release` has taken the handle
    // out of it.
    void deleteTemporaries(const std::function<void(Object&)>& release)
    {
        auto temporaries = std::move(m_temporary);
        m_temporary.clear();
        for (auto& entry : temporaries)
            release(*entry.second);
    }
    template<class F> void forEachPermanent(F f) const
    {
        for (auto& entry : m_permanent)
            f(entry.first, entry.second);
    }
    bool emptyPermanent() const { return m_permanent.empty(); }

private:
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Object>> m_temporary;
};

struct HandleMaps {
    HandleMap<HWND, CWnd> windows;
    HandleMap<HDC, CDC> dcs;
    HandleMap<HGDIOBJ, CGdiObject> objects;
};

inline HandleMaps& mapsOf(AfxTaskState& state)
{
    return *state.maps;
}

// Deletes the temporary objects of a task, unless a handler of the task
// is running (it may still hold one).
void deleteTemporaryObjects(AfxTaskState& state);

}
