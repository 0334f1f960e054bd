// The base of the graphic object wrappers. An object owns the handle it
// holds: destroying the object, or DeleteObject, deletes the handle. A
// temporary wrapper (FromHandle of a handle no wrapper holds) only lends
// itself until the task is next idle and never deletes the handle.
#pragma once

#include "platform/framework/CObject.h"

class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    HGDIOBJ m_hObject = nullptr;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const;

    static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();

    // Deletes the handle; FALSE when there was none or it could not be
    // deleted (a stock object is only detached).
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const;
    BOOL CreateStockObject(int nIndex);
    BOOL UnrealizeObject() { return m_hObject != nullptr; }

private:
    uint32_t m_nMapTask = 0; // the task whose handle map holds this object
};
