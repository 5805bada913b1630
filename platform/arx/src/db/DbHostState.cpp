// The host's side of the database: a fresh drawing on reset, the balance
// check at the end of every command, highlight state, entity names.
#include <unordered_set>

#include "DbInternal.h"
#include "acdbhostdb.h"
#include "acrxhost.h"
#include "adscodes.h"
#include "dbapserv.h"

// The editor's selection sets (src/editor).
void acedHostResetSelection();
std::vector<std::wstring> acedHostOpenSelectionSetReport();

namespace {

// By id, not by stub: a stub taken over by a later drawing is not highlighted.
std::unordered_set<AcDbObjectId>& highlighted() {
    static std::unordered_set<AcDbObjectId> s_set;
    return s_set;
}

std::vector<std::wstring>& balanceFaults() {
    static std::vector<std::wstring> s_faults;
    return s_faults;
}

template <class F>
void forEachOpenObject(F f) {
    for (AcDbDatabaseImp* imp : acdbLiveDatabases())
        for (AcDbStub* s : imp->m_stubs)
            if (s->mpObject && s->mpObject->isReadEnabled())
                f(s->mpObject);
}

struct Registration {
    Registration() {
        AcHost::instance().addResetHook([] { acdbHostResetDatabase(); });
        AcHost::instance().addExitHook([] { acdbHostCloseDatabase(); });
        AcHost::instance().addCommandEndHook(
            [](const std::wstring& name) { acdbHostCheckBalance(name.c_str()); });
    }
};
const Registration g_registration;

}  // namespace

void acdbSetHighlighted(const AcDbObjectId& id, bool on) {
    if (id.isNull())
        return;
    if (on)
        highlighted().insert(id);
    else
        highlighted().erase(id);
}

bool acdbHostIsHighlighted(const AcDbObjectId& id) {
    return !id.isNull() && highlighted().count(id) != 0;
}

void acdbHostClearHighlights() { highlighted().clear(); }

void acdbHostResetDatabase() {
    acedHostResetSelection();
    acdbHostClearHighlights();
    balanceFaults().clear();
    acdbReplaceHostDatabase();
}

void acdbHostCloseDatabase() {
    acedHostResetSelection();
    acdbHostClearHighlights();
    balanceFaults().clear();
    acdbDropHostDatabase();
}

int acdbHostOpenObjectCount() {
    int n = 0;
    forEachOpenObject([&](AcDbObject*) { ++n; });
    return n;
}

std::vector<std::wstring> acdbHostOpenReport() {
    std::vector<std::wstring> lines;
    forEachOpenObject([&](AcDbObject* p) {
        AcDbHandle h;
        p->getAcDbHandle(h);
        lines.push_back(std::wstring(p->isA()->name()) + L" " + acdbHandleText(h) + L" " +
                        acdbOpenStateText(p));
    });
    for (const std::wstring& s : acedHostOpenSelectionSetReport())
        lines.push_back(s);
    return lines;
}

bool acdbHostCheckBalance(const ACHAR* commandName) {
    std::vector<std::wstring> open = acdbHostOpenReport();
    if (open.empty())
        return true;
    std::wstring who = (commandName && *commandName) ? commandName : L"(no command)";
    for (const std::wstring& line : open) {
        std::wstring fault = who + L" left open: " + line;
        balanceFaults().push_back(fault);
        AcHost::instance().reportFault(fault);
    }
    return false;
}

const std::vector<std::wstring>& acdbHostBalanceFaults() { return balanceFaults(); }
void acdbHostClearBalanceFaults() { balanceFaults().clear(); }

void acdbHostForceCloseAll() {
    std::vector<AcDbObject*> open;
    forEachOpenObject([&](AcDbObject* p) { open.push_back(p); });
    for (AcDbObject* p : open)
        while (p->isReadEnabled())
            p->close();
    acedHostResetSelection();
}

// --- Entity names ---------------------------------------------------------

Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId) {
    AcDbStub* s = objId;
    if (s == nullptr)
        return Acad::eNullObjectId;
    if (s->mpDb == nullptr)
        return Acad::ePermanentlyErased;
    objName[0] = AcDbObjectAccess::imp(s->mpDb)->m_serial;
    objName[1] = static_cast<Adesk::LongPtr>(static_cast<Adesk::UInt64>(s->m_handle));
    return Acad::eOk;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName) {
    objId = AcDbObjectId::kNull;
    if (objName == nullptr || (objName[0] == 0 && objName[1] == 0))
        return Acad::eInvalidAdsName;
    for (AcDbDatabaseImp* imp : acdbLiveDatabases()) {
        if (imp->m_serial != objName[0])
            continue;
        auto it = imp->m_byHandle.find(static_cast<Adesk::UInt64>(objName[1]));
        if (it == imp->m_byHandle.end() || it->second->mpObject == nullptr)
            return Acad::eInvalidAdsName;
        objId = AcDbObjectId(it->second);
        return Acad::eOk;
    }
    return Acad::eInvalidAdsName;
}

int acdbEntDel(const ads_name ent) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != Acad::eOk)
        return RTERROR;
    AcDbEntity* pEnt = nullptr;
    if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForWrite, true) != Acad::eOk)
        return RTERROR;
    Acad::ErrorStatus es = pEnt->erase(!pEnt->isErased());
    pEnt->close();
    return es == Acad::eOk ? RTNORM : RTERROR;
}
