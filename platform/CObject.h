/*
 * Gives classes a run-time identity of their own. Each class using the macros has a static
 * CRuntimeClass record that points to its base's record, and a virtual GetRuntimeClass that
 * returns it. IsKindOf fetches the record of the object's real class and leaves the comparison to
 * IsDerivedFrom. A DECLARE macro in the class body needs the matching IMPLEMENT macro in one
 * source file.
 */
#pragma once

// The framework's root class and its runtime-class records: a class name, its
// base, and a factory for the classes that templates create by class.

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName = nullptr;
    CObject* (*m_pfnCreateObject)() = nullptr;
    const CRuntimeClass* m_pBaseClass = nullptr;

    // Null for a class set up with IMPLEMENT_DYNAMIC, which stores no factory; otherwise the
    // caller gets a new object to delete.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* pClass) const
    {
        return GetRuntimeClass()->IsDerivedFrom(pClass);
    }
    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                   \
public:                                                               \
    static const CRuntimeClass class##class_name;                     \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                 \
    DECLARE_DYNAMIC(class_name)                                       \
    static CObject* CreateObject();

// The record holds only constant addresses, so it is ready before any constructor runs, whatever
// the order of source files.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                \
    const CRuntimeClass class_name::class##class_name = {             \
        #class_name, nullptr, RUNTIME_CLASS(base_class_name)};        \
    const CRuntimeClass* class_name::GetRuntimeClass() const          \
    {                                                                 \
        return RUNTIME_CLASS(class_name);                             \
    }

// The factory is a member, so the constructor without arguments that it needs may be protected.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)              \
    CObject* class_name::CreateObject() { return new class_name; }    \
    const CRuntimeClass class_name::class##class_name = {             \
        #class_name, &class_name::CreateObject,                       \
        RUNTIME_CLASS(base_class_name)};                              \
    const CRuntimeClass* class_name::GetRuntimeClass() const          \
    {                                                                 \
        return RUNTIME_CLASS(class_name);                             \
    }
