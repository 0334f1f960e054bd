// The root of the framework's classes, with run-time class records: the
// class name, the base class and, for dynamically creatable classes, a
// function that builds a default object.
#pragma once

#include "platform/framework/AfxDefs.h"
#include "platform/framework/FrameworkDispatch.h"

class CObject;

class CRuntimeClass {
public:
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)(); // NULL for a class that is not dynamically creatable
    CRuntimeClass* m_pBaseClass;
    // The class when it takes its window messages through CWnd's own
    // WindowProc and OnWndMsg (afx::typeWithFrameworkDispatch), else NULL.
    const std::type_info* m_pFrameworkDispatchType = nullptr;
    // The same, when it also keeps CWnd's DefWindowProc.
    const std::type_info* m_pPlainDefaultType = nullptr;

    // A new default object of the class, or NULL when the class cannot be
    // created dynamically.
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const
    {
        for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
            if (c == pBaseClass)
                return TRUE;
        }
        return FALSE;
    }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static CRuntimeClass class##class_name;                                                                            \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* PASCAL CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                       \
    CRuntimeClass class_name::class##class_name                                                                        \
        = { #class_name, static_cast<int>(sizeof(class_name)), wSchema, pfnNew, RUNTIME_CLASS(base_class_name),        \
              afx::typeWithFrameworkDispatch<class_name>(), afx::typeWithPlainDefault<class_name>() };                 \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                                 \
    {                                                                                                                  \
        return RUNTIME_CLASS(class_name);                                                                              \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* PASCAL class_name::CreateObject()                                                                         \
    {                                                                                                                  \
        return new class_name;                                                                                         \
    }                                                                                                                  \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// Checked down-cast: NULL when the object is not of that class. The
// object's expression is evaluated once.
#define DYNAMIC_DOWNCAST(class_name, object) afx::downcast<class_name>((object), RUNTIME_CLASS(class_name))

class CObject {
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    // Inline, as every checked down-cast asks it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }
    virtual void AssertValid() const { }

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

namespace afx {
template<class Target, class Source> Target* downcast(Source* object, const CRuntimeClass* target)
{
    return object && object->IsKindOf(target) ? static_cast<Target*>(object) : nullptr;
}
}
