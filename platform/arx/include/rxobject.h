// The root of the host's runtime class system.
#pragma once

#include "acadstrc.h"
#include "adesk.h"
#include "rxdefs.h"

class AcRxClass;
class AcRxObject;

typedef AcRxObject* (*AcRxPseudoConstructor)();

// Declares the runtime-class members of a host class.
#define ACRX_DECLARE_MEMBERS(CLASS_NAME)                                      \
public:                                                                       \
    static CLASS_NAME* cast(const AcRxObject* inPtr) {                        \
        return (inPtr != nullptr && inPtr->isKindOf(CLASS_NAME::desc()))      \
                   ? static_cast<CLASS_NAME*>(const_cast<AcRxObject*>(inPtr)) \
                   : nullptr;                                                 \
    }                                                                         \
    static AcRxClass* desc();                                                 \
    virtual AcRxClass* isA() const;                                           \
    static AcRxClass* gpDesc;                                                 \
    static void rxInit()

// The class descriptor is built on first use, so static initialisation order
// across libraries never matters.
#define ACRX_DEFINE_MEMBERS_WITH(CLASS_NAME, PARENT_CLASS, CONS, DXF_NAME, APP_NAME)           \
    AcRxClass* CLASS_NAME::gpDesc = nullptr;                                                   \
    AcRxClass* CLASS_NAME::desc() {                                                            \
        static AcRxClass* s_desc = gpDesc =                                                    \
            acrxNewClass(ACRX_T(#CLASS_NAME), PARENT_CLASS::desc(), CONS, DXF_NAME, APP_NAME); \
        return s_desc;                                                                         \
    }                                                                                          \
    AcRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }                          \
    void CLASS_NAME::rxInit() { (void)CLASS_NAME::desc(); }

#define ACRX_NO_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS) \
    ACRX_DEFINE_MEMBERS_WITH(CLASS_NAME, PARENT_CLASS, nullptr, nullptr, nullptr)

#define ACRX_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, VERNO)                            \
    ACRX_DEFINE_MEMBERS_WITH(                                                                \
        CLASS_NAME, PARENT_CLASS, []() -> AcRxObject* { return new CLASS_NAME(); }, nullptr, \
        nullptr)

#define ACRX_DXF_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINTENANCE_VERSION, \
                                PROXY_FLAGS, DXF_NAME, APP)                                 \
    ACRX_DEFINE_MEMBERS_WITH(                                                               \
        CLASS_NAME, PARENT_CLASS, []() -> AcRxObject* { return new CLASS_NAME(); },         \
        ACRX_T(#DXF_NAME), ACRX_T(#APP))

#define ACRX_DXF_DEFINE_MEMBERS_NO_CONS(CLASS_NAME, PARENT_CLASS, DXF_NAME) \
    ACRX_DEFINE_MEMBERS_WITH(CLASS_NAME, PARENT_CLASS, nullptr, ACRX_T(#DXF_NAME), nullptr)

class AcRxObject {
public:
    virtual ~AcRxObject();

    static AcRxObject* cast(const AcRxObject* inPtr) { return const_cast<AcRxObject*>(inPtr); }
    static AcRxClass* desc();
    virtual AcRxClass* isA() const;
    static AcRxClass* gpDesc;

    bool isKindOf(const AcRxClass* aClass) const;

    virtual AcRxObject* clone() const;
    virtual Acad::ErrorStatus copyFrom(const AcRxObject* other);
    virtual bool isEqualTo(const AcRxObject* other) const;

protected:
    AcRxObject();
};

class AcRxClass : public AcRxObject {
public:
    AcRxClass(const ACHAR* name, AcRxClass* parent, AcRxPseudoConstructor cons = nullptr,
              const ACHAR* dxfName = nullptr, const ACHAR* appName = nullptr);
    ~AcRxClass() override;

    static AcRxClass* desc();
    AcRxClass* isA() const override;

    const ACHAR* name() const;
    const ACHAR* dxfName() const;
    const ACHAR* appName() const;
    AcRxClass* myParent() const;
    AcRxObject* create() const;
    bool isDerivedFrom(const AcRxClass* other) const;

private:
    AcRxClass(const AcRxClass&) = delete;
    AcRxClass& operator=(const AcRxClass&) = delete;

    ACHAR* m_pName;
    ACHAR* m_pDxfName;
    ACHAR* m_pAppName;
    AcRxClass* m_pParent;
    AcRxPseudoConstructor m_pCons;
};

// Creates a class descriptor that lives until the process ends and files it
// under its name, so acrxClassDictionary-style look-ups find it.
AcRxClass* acrxNewClass(const ACHAR* name, AcRxClass* parent, AcRxPseudoConstructor cons,
                        const ACHAR* dxfName, const ACHAR* appName);
// Our look-up by class name (null if no class of that name was built yet).
AcRxClass* acrxFindClass(const ACHAR* name);
