// The runtime class system: class descriptors and the class registry.
#include "rxobject.h"

#include <cwchar>
#include <map>
#include <string>

namespace {

ACHAR* copyName(const ACHAR* name) {
    if (name == nullptr)
        return nullptr;
    size_t length = std::wcslen(name);
    ACHAR* copy = new ACHAR[length + 1];
    std::wmemcpy(copy, name, length + 1);
    return copy;
}

std::map<std::wstring, AcRxClass*>& classRegistry() {
    static std::map<std::wstring, AcRxClass*>* registry = new std::map<std::wstring, AcRxClass*>;
    return *registry;
}

}  // namespace

// ---- AcRxObject --------------------------------------------------------------

AcRxClass* AcRxObject::gpDesc = nullptr;

AcRxObject::AcRxObject() = default;
AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() {
    static AcRxClass* s_desc = gpDesc =
        acrxNewClass(ACRX_T("AcRxObject"), nullptr, nullptr, nullptr, nullptr);
    return s_desc;
}

AcRxClass* AcRxObject::isA() const { return AcRxObject::desc(); }

bool AcRxObject::isKindOf(const AcRxClass* aClass) const {
    const AcRxClass* mine = isA();
    return mine != nullptr && mine->isDerivedFrom(aClass);
}

AcRxObject* AcRxObject::clone() const { return nullptr; }

Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }

bool AcRxObject::isEqualTo(const AcRxObject* other) const { return other == this; }

// ---- AcRxClass ---------------------------------------------------------------

AcRxClass::AcRxClass(const ACHAR* name, AcRxClass* parent, AcRxPseudoConstructor cons,
                     const ACHAR* dxfName, const ACHAR* appName)
    : m_pName(copyName(name)),
      m_pDxfName(copyName(dxfName)),
      m_pAppName(copyName(appName)),
      m_pParent(parent),
      m_pCons(cons) {}

AcRxClass::~AcRxClass() {
    delete[] m_pName;
    delete[] m_pDxfName;
    delete[] m_pAppName;
}

AcRxClass* AcRxClass::desc() {
    static AcRxClass* s_desc =
        acrxNewClass(ACRX_T("AcRxClass"), AcRxObject::desc(), nullptr, nullptr, nullptr);
    return s_desc;
}

AcRxClass* AcRxClass::isA() const { return AcRxClass::desc(); }

const ACHAR* AcRxClass::name() const { return m_pName; }
const ACHAR* AcRxClass::dxfName() const { return m_pDxfName; }
const ACHAR* AcRxClass::appName() const { return m_pAppName; }
AcRxClass* AcRxClass::myParent() const { return m_pParent; }

AcRxObject* AcRxClass::create() const { return m_pCons != nullptr ? m_pCons() : nullptr; }

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
    if (other == nullptr)
        return false;
    for (const AcRxClass* c = this; c != nullptr; c = c->m_pParent) {
        if (c == other)
            return true;
    }
    return false;
}

AcRxClass* acrxNewClass(const ACHAR* name, AcRxClass* parent, AcRxPseudoConstructor cons,
                        const ACHAR* dxfName, const ACHAR* appName) {
    AcRxClass* cls = new AcRxClass(name, parent, cons, dxfName, appName);
    if (name != nullptr)
        classRegistry()[name] = cls;
    return cls;
}

AcRxClass* acrxFindClass(const ACHAR* name) {
    if (name == nullptr)
        return nullptr;
    auto found = classRegistry().find(name);
    return found != classRegistry().end() ? found->second : nullptr;
}
