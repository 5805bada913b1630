// Selection sets: the store behind ads_name set names, and the calls that
// read and change a set.
#include <map>

#include "SelectInternal.h"
#include "acdbhostdb.h"

namespace {

// The real host refuses a 129th open selection set.
const size_t kMaxSelectionSets = 128;
// The first half of a set's name tells it from an entity name.
const Adesk::LongPtr kSetTag = 0x5353;

struct Store {
    std::map<Adesk::LongPtr, std::vector<AcDbObjectId>> sets;
    Adesk::LongPtr next = 1;
    std::vector<AcDbObjectId> previous;
};

Store& store() {
    static Store s_store;
    return s_store;
}

}  // namespace

bool acedNewSelectionSet(const std::vector<AcDbObjectId>& ids, ads_name ss) {
    Store& s = store();
    if (s.sets.size() >= kMaxSelectionSets)
        return false;
    Adesk::LongPtr n = s.next++;
    s.sets[n] = ids;
    ss[0] = kSetTag;
    ss[1] = n;
    return true;
}

std::vector<AcDbObjectId>* acedFindSelectionSet(const ads_name ss) {
    if (ss == nullptr || ss[0] != kSetTag)
        return nullptr;
    auto it = store().sets.find(ss[1]);
    return it == store().sets.end() ? nullptr : &it->second;
}

const std::vector<AcDbObjectId>& acedPreviousSelection() { return store().previous; }
void acedSetPreviousSelection(const std::vector<AcDbObjectId>& ids) { store().previous = ids; }

void acedHostResetSelection() {
    store().sets.clear();
    store().previous.clear();
}

int acedHostOpenSelectionSetCount() { return static_cast<int>(store().sets.size()); }

std::vector<std::wstring> acedHostOpenSelectionSetReport() {
    std::vector<std::wstring> lines;
    for (const auto& entry : store().sets)
        lines.push_back(L"selection set " + std::to_wstring(entry.first) + L" (" +
                        std::to_wstring(entry.second.size()) + L" objects) not freed");
    return lines;
}

int acedSSFree(const ads_name sname) {
    if (acedFindSelectionSet(sname) == nullptr)
        return RTERROR;
    store().sets.erase(sname[1]);
    return RTNORM;
}

int acedSSLength(const ads_name sname, Adesk::Int32* len) {
    std::vector<AcDbObjectId>* set = acedFindSelectionSet(sname);
    if (set == nullptr || len == nullptr)
        return RTERROR;
    *len = static_cast<Adesk::Int32>(set->size());
    return RTNORM;
}

int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres) {
    std::vector<AcDbObjectId>* set = acedFindSelectionSet(ss);
    if (set == nullptr || i < 0 || static_cast<size_t>(i) >= set->size() || entres == nullptr)
        return RTERROR;
    return acdbGetAdsName(*reinterpret_cast<ads_name*>(entres), (*set)[static_cast<size_t>(i)]) ==
                   Acad::eOk
               ? RTNORM
               : RTERROR;
}

int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result) {
    if (result == nullptr)
        return RTERROR;
    AcDbObjectId id;
    if (ename != nullptr && acdbGetObjectId(id, ename) != Acad::eOk)
        return RTERROR;
    if (sname == nullptr) {
        std::vector<AcDbObjectId> ids;
        if (ename != nullptr)
            ids.push_back(id);
        return acedNewSelectionSet(ids, result) ? RTNORM : RTERROR;
    }
    std::vector<AcDbObjectId>* set = acedFindSelectionSet(sname);
    if (set == nullptr)
        return RTERROR;
    if (ename != nullptr) {
        bool present = false;
        for (const AcDbObjectId& m : *set)
            present = present || m == id;
        if (!present)
            set->push_back(id);
    }
    result[0] = sname[0];
    result[1] = sname[1];
    return RTNORM;
}

int acedSSDel(const ads_name ename, const ads_name ss) {
    std::vector<AcDbObjectId>* set = acedFindSelectionSet(ss);
    AcDbObjectId id;
    if (set == nullptr || acdbGetObjectId(id, ename) != Acad::eOk)
        return RTERROR;
    for (auto it = set->begin(); it != set->end(); ++it)
        if (*it == id) {
            set->erase(it);
            return RTNORM;
        }
    return RTERROR;
}

int acedSSMemb(const ads_name ename, const ads_name ss) {
    std::vector<AcDbObjectId>* set = acedFindSelectionSet(ss);
    AcDbObjectId id;
    if (set == nullptr || acdbGetObjectId(id, ename) != Acad::eOk)
        return RTERROR;
    for (const AcDbObjectId& m : *set)
        if (m == id)
            return RTNORM;
    return RTERROR;
}
