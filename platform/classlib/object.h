// CObject, the root of the class library's classes, with run-time class records: every class
// that declares DECLARE_DYNAMIC (or DECLARE_DYNCREATE, which can also make objects of itself by
// name of its class record) can be asked for its class and tested with IsKindOf.
#pragma once

#include "platform/kernel/types.h"

class CObject;
class CArchive;
class CDumpContext;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when the class was not declared dynamically creatable.
    CObject* CreateObject() const;
    // Whether this class is `base` or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

class CObject {
  public:
    static CRuntimeClass classCObject;

    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    BOOL IsKindOf(const CRuntimeClass* run_time_class) const;

  protected:
    CObject() = default;
    // Derived classes may be copyable; a bare CObject has nothing to copy.
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define DECLARE_DYNAMIC(class_name)                                                                \
  public:                                                                                          \
    static CRuntimeClass class##class_name;                                                        \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define ZIRK_IMPLEMENT_RUNTIME_CLASS(class_name, base_class_name, create)                          \
    CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), 0xFFFF,        \
                                                   create, RUNTIME_CLASS(base_class_name)};        \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                           \
        return RUNTIME_CLASS(class_name);                                                          \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    ZIRK_IMPLEMENT_RUNTIME_CLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject() {                                                          \
        return new class_name;                                                                     \
    }                                                                                              \
    ZIRK_IMPLEMENT_RUNTIME_CLASS(class_name, base_class_name, &class_name::CreateObject)
