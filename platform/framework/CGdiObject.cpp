/*
 * Ties GDI handles to wrapper objects through the handle maps of a task. Attach enters an owning
 * wrapper in the permanent map and Detach takes it out; DeleteObject and the destructor go through
 * Detach before the handle is deleted. FromHandle finds or makes a wrapper for a bare handle, with
 * stock objects kept in a list of their own. Wrappers made there have m_hObject set directly, so
 * whoever destroys one must clear that member first.
 */
#include "platform/framework/CGdiObject.h"

#include "platform/framework/CBitmap.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CPalette.h"
#include "platform/framework/CPen.h"
#include "platform/framework/CRgn.h"
#include "platform/framework/HandleMaps.h"
#include "platform/gdi/StockObjects.h"
#include "platform/kernel/HandleTable.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

namespace {

kernel::HandleKind kindOf(HGDIOBJ hObject)
{
    auto& table = kernel::HandleTable::the();
    return table.kindOf(kernel::HandleTable::valueOf(hObject));
}

// A wrapper of the class that fits the handle's kind.
std::unique_ptr<CGdiObject> wrapperFor(kernel::HandleKind kind)
{
    switch (kind) {
    case kernel::HandleKind::Pen:
        return std::make_unique<CPen>();
    case kernel::HandleKind::Brush:
        return std::make_unique<CBrush>();
    case kernel::HandleKind::Bitmap:
        return std::make_unique<CBitmap>();
    case kernel::HandleKind::Palette:
        return std::make_unique<CPalette>();
    case kernel::HandleKind::Region:
        return std::make_unique<CRgn>();
    default:
        return std::make_unique<CGdiObject>();
    }
}

// Must name the same class for each kind as wrapperFor creates. FromHandle compares against it to
// decide whether an existing wrapper still fits.
const CRuntimeClass* wrapperClassFor(kernel::HandleKind kind)
{
    switch (kind) {
    case kernel::HandleKind::Pen:
        return RUNTIME_CLASS(CPen);
    case kernel::HandleKind::Brush:
        return RUNTIME_CLASS(CBrush);
    case kernel::HandleKind::Bitmap:
        return RUNTIME_CLASS(CBitmap);
    case kernel::HandleKind::Palette:
        return RUNTIME_CLASS(CPalette);
    case kernel::HandleKind::Region:
        return RUNTIME_CLASS(CRgn);
    default:
        return RUNTIME_CLASS(CGdiObject);
    }
}

}

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

HGDIOBJ CGdiObject::GetSafeHandle() const
{
    const CGdiObject* self = this;
    // The compiler may assume that this is never null and drop the test below; the empty asm hides
    // where the pointer came from, so the test stays.
    asm("" : "+r"(self));
    return self ? self->m_hObject : nullptr;
}

// Looks for the owning wrapper first, then a stock one, then a temporary one, and makes a wrapper
// only when none is found. The order lets an owner always win over a lent wrapper.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (!hObject)
        return nullptr;
    afx::HandleMaps& maps = afx::mapsOf(AfxGetTaskState());
    if (CGdiObject* object = maps.objects.permanent(hObject))
        return object;
    const uint32_t atClear = kernel::HandleTable::the().clearCount();
    if (afx::StockWrappers::Entry* entry = maps.stockObjects.find(hObject)) {
        CGdiObject* object = entry->wrapper.get();
        // The quick way out: the table has not been cleared since the last check and the wrapper
        // still holds this handle.
        if (entry->checkedAtClear == atClear && object->m_hObject == hObject)
            return object;
        // A cleared table may have handed the value to another object since.
        const kernel::HandleKind kind = gdi::stockObjectKind(hObject);
        // The value is again a stock object of the same class, so the wrapper is kept and marked
        // as checked. Otherwise the search goes on, and add may replace the entry.
        if (kind != kernel::HandleKind::None && object->GetRuntimeClass() == wrapperClassFor(kind)) {
            object->m_hObject = hObject;
            entry->checkedAtClear = atClear;
            return object;
        }
    }
    if (CGdiObject* object = maps.objects.temporary(hObject))
        return object;
    kernel::HandleKind kind = kindOf(hObject);
    // Both lookups must agree on the kind before the handle gets a lasting stock wrapper.
    if (kind != kernel::HandleKind::None && gdi::stockObjectKind(hObject) == kind) {
        CGdiObject* object = maps.stockObjects.add(hObject, wrapperFor(kind), atClear);
        object->m_hObject = hObject;
        return object;
    }
    // A spare wrapper is reused only if its class matches exactly, because callers such as
    // CPen::FromHandle cast the result without a check.
    const CRuntimeClass* wanted = wrapperClassFor(kind);
    CGdiObject* object = maps.objects.reuseTemporary(
        hObject, [&](const CGdiObject& spare) { return spare.GetRuntimeClass() == wanted; });
    if (!object)
        object = maps.objects.addTemporary(hObject, wrapperFor(kind));
    object->m_hObject = hObject;
    return object;
}

afx::StockWrappers::~StockWrappers()
{
    // Clearing the handle first keeps the wrapper's destructor from calling DeleteObject on a
    // stock object.
    for (Entry& entry : m_entries)
        entry.wrapper->m_hObject = nullptr;
}

CGdiObject* afx::StockWrappers::add(HGDIOBJ handle, std::unique_ptr<CGdiObject> wrapper, uint32_t atClear)
{
    CGdiObject* result = wrapper.get();
    if (Entry* entry = find(handle)) {
        // The assignment below destroys the old wrapper, so it must hold no handle by then.
        entry->wrapper->m_hObject = nullptr;
        entry->wrapper = std::move(wrapper);
        entry->checkedAtClear = atClear;
        return result;
    }
    m_entries.push_back({ handle, std::move(wrapper), atClear });
    return result;
}

void PASCAL CGdiObject::DeleteTempMap()
{
    afx::deleteTemporaryObjects(AfxGetTaskState());
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // A null handle is refused, so a failed GDI creation call passed straight in comes back as
    // FALSE. An object that already holds a handle keeps it.
    if (m_hObject || !hObject)
        return FALSE;
    AfxTaskState& state = AfxGetTaskState();
    m_hObject = hObject;
    // Detach may run while another task is current; the recorded id leads it back to the map that
    // holds this entry.
    m_nMapTask = state.taskId;
    afx::mapsOf(state).objects.setPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    if (!hObject)
        return nullptr;
    // When the task's state is no longer found there is no map to correct, and only the member is
    // cleared.
    if (AfxTaskState* state = AfxFindTaskState(m_nMapTask))
        afx::mapsOf(*state).objects.removePermanent(hObject, this);
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detaching first means the object is empty afterwards even if the system refuses to delete
    // the handle.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return ::GetObject(m_hObject, nCount, lpObject);
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    return Attach(::GetStockObject(nIndex));
}
